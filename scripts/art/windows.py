"""The upgrade windows' pieces: a value row, the one/max switch, the
bird slots of the reception window and the small icons of the value rows."""

from .svg import circle, g, line, path, rect, ring, stroke_only, svg
from .world import lock

STRETCH = ' preserveAspectRatio="none"'


def stretchy(w, h, body):
    return svg(w, h, body).replace("<svg ", "<svg" + STRETCH + " ", 1)


def value_row():
    # 560x96: the plate one value row sits on.
    return g(rect(4, 4, 552, 88, "sand", 28, 'fill-opacity="0.45"'), line(3))


def prize_tile():
    # 560x180: the plate the amount just paid pops up on, over everything.
    return (
        g(rect(6, 14, 548, 160, "ink", 56, 'fill-opacity="0.35"'))
        + g(rect(6, 6, 548, 160, "plum", 56), line(6))
        + stroke_only("M60 34H300", "cream", 10, 'stroke-opacity="0.45"')
    )


def switch_track():
    # 360x90: the groove the one/max indicator slides in.
    return g(rect(4, 8, 352, 76, "ink", 38, 'fill-opacity="0.18"')) + g(
        rect(4, 4, 352, 76, "sand", 38, 'fill-opacity="0.6"'), line(4)
    )


def switch_knob():
    # 170x80: the indicator under the chosen half.
    return g(rect(4, 8, 162, 66, "forest", 32) + rect(4, 4, 162, 66, "green", 32), line(4)) + stroke_only(
        "M28 20H100", "cream", 6, 'stroke-opacity="0.6"'
    )


def slot(unlocked):
    # A round place for one bird kind: open (sky) or locked (grey, with its padlock).
    if unlocked:
        return g(circle(50, 50, 44, "sky", 'fill-opacity="0.55"'), line(5)) + ring(
            50, 50, 36, "cream", 4, 'stroke-opacity="0.7"'
        )
    return g(circle(50, 50, 44, "grey"), line(5)) + lock(50, 56, 0.55)


def connect_line():
    # 100x20: the dotted trail from the last kind to the next one for sale.
    return stroke_only("M8 10H92", "plum", 8, 'stroke-dasharray="2 14"')


def bonus_bar():
    # 120x44: the little badge a kind's bonus is written on.
    return g(rect(4, 4, 112, 36, "yellow", 18), line(3))


def clock():
    # Time rows.
    return (
        g(circle(50, 50, 42, "cream"), line(5))
        + stroke_only("M50 50V24M50 50L68 60", "ink", 7)
        + circle(50, 50, 5, "ink")
    )


def wing():
    # Speed rows: a wing swept back.
    return g(path("M12 70Q30 20 90 18Q70 34 74 44Q58 46 60 56Q44 58 46 68Z", "sky"), line(5)) + stroke_only(
        "M26 62Q44 40 74 30", "cream", 5, 'stroke-opacity="0.7"'
    )


def egg():
    # Nest rows.
    return g(path("M50 8Q82 8 84 58Q84 92 50 92Q16 92 16 58Q18 8 50 8Z", "cream"), line(5)) + stroke_only(
        "M30 40Q34 26 46 20", "sand", 5
    )


def write_all(out):
    yield "ui/windows/row.svg", stretchy(560, 96, value_row())
    yield "ui/windows/prize_tile.svg", stretchy(560, 180, prize_tile())
    yield "ui/windows/switch_track.svg", stretchy(360, 90, switch_track())
    yield "ui/windows/switch_knob.svg", stretchy(170, 80, switch_knob())
    yield "ui/windows/slot.svg", svg(100, 100, slot(True))
    yield "ui/windows/slot_locked.svg", svg(100, 100, slot(False))
    yield "ui/windows/connect_line.svg", stretchy(100, 20, connect_line())
    yield "ui/windows/bonus.svg", stretchy(120, 44, bonus_bar())
    yield "ui/windows/clock.svg", svg(100, 100, clock())
    yield "ui/windows/wing.svg", svg(100, 100, wing())
    yield "ui/windows/egg.svg", svg(100, 100, egg())
