"""The heads-up display and the window frame: counter plates, the rank bar, the close button, the
tap mark, the loading spinner and the advert card."""

import math

from .svg import circle, g, line, path, rect, ring, stroke_only, svg
from .world import star

STRETCH = ' preserveAspectRatio="none"'


def stretchy(w, h, body):
    return svg(w, h, body).replace("<svg ", "<svg" + STRETCH + " ", 1)


def plate():
    # 300x80: the dark backing of a counter, so white figures read on sky, grass and sand alike.
    return g(rect(4, 4, 292, 72, "ink", 36, 'fill-opacity="0.96"'), line(4)) + stroke_only(
        "M36 16H180", "cream", 5, 'stroke-opacity="0.25"'
    )


def bar_back():
    # 400x40: the groove of a horizontal bar.
    return g(rect(3, 3, 394, 34, "ink", 17, 'fill-opacity="0.9"'), line(3))


def bar_fill():
    # 400x40: the fill that slides in from the left under a mask of the groove's shape.
    return rect(6, 6, 388, 28, "yellow", 14) + stroke_only("M24 13H300", "cream", 5, 'stroke-opacity="0.6"')


def bar_mask():
    return rect(6, 6, 388, 28, "ink", 14)


def rank_badge():
    # 100x100: the star the rank number sits on.
    pts = []
    for i in range(10):
        a = math.pi / 5 * i - math.pi / 2
        r = 46 if i % 2 == 0 else 24
        pts.append(f"{50 + r * math.cos(a):.1f} {52 + r * math.sin(a):.1f}")
    return g(path("M" + "L".join(pts) + "Z", "plum"), line(5)) + circle(50, 54, 19, "ink", 'fill-opacity="0.45"')


def close_button():
    # 100x100: a round red button with a cream cross.
    return (
        g(circle(50, 54, 42, "forest"), line(5))
        + g(circle(50, 48, 42, "red"), line(5))
        + stroke_only("M34 32L66 64M66 32L34 64", "cream", 12)
        + stroke_only("M28 30Q34 18 48 14", "cream", 5, 'stroke-opacity="0.5"')
    )


def tap_ring():
    # 100x100: the mark a tap leaves; the game grows it and lets it go.
    return ring(50, 50, 40, "cream", 8, 'stroke-opacity="0.9"') + ring(50, 50, 40, "ink", 2, 'stroke-opacity="0.5"')


def spinner():
    # 100x100: eight feathers round a hub, fading round the circle.
    parts = ""
    for i in range(8):
        a = math.pi / 4 * i
        x, y = 50 + 30 * math.cos(a), 50 + 30 * math.sin(a)
        parts += circle(round(x, 1), round(y, 1), 9, "cream", f'fill-opacity="{0.3 + 0.7 * i / 7:.2f}"')
    return parts


def window_panel():
    # 640x880: a window's card; the title band is deepened with ink so a cream title reads on it.
    band = "M6 46Q6 6 46 6H594Q634 6 634 46V120H6Z"
    return (
        g(rect(6, 6, 628, 868, "cream", 40), line(6))
        + g(path(band, "plum") + path(band, "ink", 'fill-opacity="0.55" stroke="none"'), line(6))
        + rect(30, 150, 580, 700, "sand", 26, 'fill-opacity="0.3"')
        + stroke_only("M60 30H300", "cream", 10, 'stroke-opacity="0.35"')
    )


def advert_card():
    # 640x880: the stand-in advert's card (the placement and the countdown are written over it).
    return (
        g(rect(6, 6, 628, 868, "blue", 40) + rect(6, 6, 628, 868, "ink", 40, 'fill-opacity="0.45"'), line(6))
        + rect(40, 120, 560, 420, "sky", 26, 'fill-opacity="0.45"')
        + g(path("M270 250L400 330L270 410Z", "cream"), line(6))
        + g(star(120, 190, 24, "cream") + star(520, 470, 18, "cream"), line(2))
        + stroke_only("M60 40H300", "cream", 10, 'stroke-opacity="0.4"')
    )


def write_all(out):
    yield "ui/hud_plate.svg", stretchy(300, 80, plate())
    yield "ui/bar_back.svg", stretchy(400, 40, bar_back())
    yield "ui/bar_fill.svg", stretchy(400, 40, bar_fill())
    yield "ui/bar_mask.svg", stretchy(400, 40, bar_mask())
    yield "ui/rank_badge.svg", svg(100, 100, rank_badge())
    yield "ui/close_button.svg", svg(100, 100, close_button())
    yield "ui/tap_ring.svg", svg(100, 100, tap_ring())
    yield "ui/spinner.svg", svg(100, 100, spinner())
    yield "ui/window_panel.svg", stretchy(640, 880, window_panel())
    yield "ui/advert_card.svg", stretchy(640, 880, advert_card())
