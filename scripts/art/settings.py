"""The settings window: the HUD's gear, the sound and vibration switches in their two states and the
shield of the privacy-settings button."""

import math

from .svg import circle, g, line, num, path, rect, ring, stroke_only, svg


def gear_outline(cx, cy, r_out, r_in, teeth):
    # A cog: flat-topped teeth on a round body.
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, rr in ((-0.30, r_in), (-0.17, r_out), (0.17, r_out), (0.30, r_in)):
            t = a + da * step * 1.6
            pts.append(f"{num(round(cx + rr * math.cos(t), 1))} {num(round(cy + rr * math.sin(t), 1))}")
    return "M" + "L".join(pts) + "Z"


def gear_button():
    # 100x100: a round plum badge with a cream cog, the HUD's way into the settings.
    cog = g(path(gear_outline(50, 50, 33, 25, 8), "cream"), line(4)) + g(circle(50, 50, 10, "plum"), line(4))
    return g(circle(50, 50, 46, "plum"), line(5)) + ring(50, 50, 39, "cream", 3, 'stroke-opacity="0.3"') + cog


def switch_plate(on, icon):
    # 100x100: a round switch; green when on, grey and struck through when off.
    face, lip = ("green", "forest") if on else ("grey", "ink")
    plate = g(circle(50, 53, 44, lip) + circle(50, 48, 44, face), line(5))
    shine = stroke_only("M26 26Q36 14 52 12", "cream", 6, 'stroke-opacity="0.55"')
    body = plate + shine + icon
    if not on:
        body += stroke_only("M24 24L76 74", "red", 9) + stroke_only("M24 24L76 74", "cream", 3, 'stroke-opacity="0.6"')
    return body


def speaker(on):
    cone = g(path("M24 40H36L54 24V74L36 58H24Z", "cream"), line(4))
    if on:
        waves = stroke_only("M62 36Q70 49 62 62", "cream", 6) + stroke_only("M70 28Q84 49 70 70", "cream", 6)
        return cone + waves
    return cone


def phone(on):
    body = g(rect(36, 20, 28, 56, "cream", 7), line(4)) + rect(42, 28, 16, 34, "sky", 3)
    if on:
        shakes = stroke_only("M26 34Q20 48 26 62M74 34Q80 48 74 62", "cream", 5) + stroke_only(
            "M17 40Q13 48 17 56M83 40Q87 48 83 56", "cream", 4
        )
        return body + shakes
    return body


def shield():
    # 100x100: the privacy settings: a plum shield with a cream tick.
    return g(path("M50 8L86 22V48Q86 76 50 94Q14 76 14 48V22Z", "plum"), line(5)) + stroke_only(
        "M34 50L46 62L68 38", "cream", 8
    )


def write_all(out):
    yield "ui/settings/gear.svg", svg(100, 100, gear_button())
    yield "ui/settings/sound_on.svg", svg(100, 100, switch_plate(True, speaker(True)))
    yield "ui/settings/sound_off.svg", svg(100, 100, switch_plate(False, speaker(False)))
    yield "ui/settings/vibration_on.svg", svg(100, 100, switch_plate(True, phone(True)))
    yield "ui/settings/vibration_off.svg", svg(100, 100, switch_plate(False, phone(False)))
    yield "ui/settings/shield.svg", svg(100, 100, shield())
