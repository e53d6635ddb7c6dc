"""The bird draw: the egg that cracks under the player's taps, the cards dealt from it, their light."""

import math

from .svg import circle, ellipse, g, line, num, path, rect, ring, stroke_only, svg
from .world import rays, star

# The big egg: 400x460, drawn at 4.0 x 4.6 units, centred. Its shell is one path so each crack stage
# lays its lines on the same outline.
EGG = "M200 20C300 20 372 170 372 290C372 390 296 446 200 446C104 446 28 390 28 290C28 170 100 20 200 20Z"
SPOTS = ((140, 150, 26), (262, 118, 18), (300, 250, 30), (112, 300, 22), (220, 360, 24), (180, 230, 14))

# Each stage adds its lines to those of the stages before.
CRACKS = (
    "M190 30L214 70L192 96L222 128",
    "M222 128L196 168L232 196M28 262L70 278L94 256L128 284",
    "M232 196L276 214L300 192L340 214L372 206M128 284L160 268L198 290L232 270",
)


def egg_spots(opacity=1.0):
    extra = 'stroke="none"' + (f' fill-opacity="{num(opacity)}"' if opacity < 1 else "")
    return g("".join(circle(x, y, r, "plum") for x, y, r in SPOTS), extra)


def big_egg(stage):
    shell = g(path(EGG, "cream"), line(8))
    shine = path("M112 110Q140 60 176 50Q130 90 120 150Z", "cream", 'stroke="none"')
    shade = path("M300 120C350 200 366 330 300 410C340 330 330 220 300 120Z", "sand", 'stroke="none" fill-opacity="0.55"')
    cracks = "".join(stroke_only(d, "ink", 7) for d in CRACKS[:stage])
    return shell + shade + egg_spots(0.85) + shine + cracks


def shell_top():
    # 400x260: the top of the shell, torn along a zigzag, that flies off when the egg opens.
    d = "M200 20C300 20 360 150 370 240L330 214L290 236L250 206L206 232L160 204L120 232L80 210L30 240C40 150 100 20 200 20Z"
    return g(path(d, "cream"), line(8)) + egg_spots(0.85)


def shell_bottom():
    # 400x260: the cup that stays, the new bird's light rising from it.
    d = "M28 40L70 16L110 42L152 12L196 40L240 10L282 38L326 14L372 40C376 150 296 246 200 246C104 246 24 150 28 40Z"
    return g(path(d, "cream"), line(8)) + path(
        "M300 60C330 120 320 190 270 226C306 180 312 120 300 60Z", "sand", 'stroke="none" fill-opacity="0.55"'
    )


def burst():
    # 300x300: the flash of the opening egg.
    return rays(150, 150, 70, 146, 16, "yellow", 14, 0.9) + g(
        "".join(star(150 + 96 * math.cos(a), 150 + 96 * math.sin(a), 22, "cream") for a in (0.5, 2.2, 3.9, 5.4)),
        line(3),
    ) + circle(150, 150, 62, "yellow", 'fill-opacity="0.55" stroke="none"')


def card_back():
    # 360x500: the face-down card, plum with a cream border and an egg in the middle.
    egg = "M180 150C222 150 252 214 252 262C252 306 220 332 180 332C140 332 108 306 108 262C108 214 138 150 180 150Z"
    dots = "".join(circle(x, y, 7, "cream") for x in range(60, 320, 60) for y in (60, 440))
    return (
        g(rect(8, 8, 344, 484, "plum", 36), line(8))
        + g(rect(30, 30, 300, 440, "plum", 24), 'fill="none" stroke="#fff6e3" stroke-width="6" stroke-opacity="0.7"')
        + g(dots, 'stroke="none" fill-opacity="0.6"')
        + g(path(egg, "cream"), line(6))
        + path("M140 220Q150 190 170 178Q150 206 148 236Z", "yellow", 'stroke="none" fill-opacity="0.8"')
        + stroke_only("M120 390H240", "cream", 10, 'stroke-opacity="0.6"')
    )


def card_front(chosen):
    # 360x500: the face-up card; the icon sits in its upper part, the name on the plate below.
    edge = "yellow" if chosen else "grey"
    return (
        g(rect(8, 8, 344, 484, edge, 36), line(8))
        + g(rect(30, 30, 300, 440, "cream", 24), line(4))
        + circle(180, 200, 120, "sky", 'fill-opacity="0.35" stroke="none"')
        + g(rect(50, 350, 260, 86, edge, 20), line(4) + ' fill-opacity="0.9"')
    )


def card_rays():
    # 700x700: the rays turning behind the chosen card.
    return rays(350, 350, 120, 340, 20, "yellow", 30, 0.55)


def card_light():
    # 500x500: a soft glow made of rings that fade outwards.
    return "".join(
        circle(250, 250, r, "cream", f'stroke="none" fill-opacity="{num(op)}"')
        for r, op in ((240, 0.12), (200, 0.16), (160, 0.2), (120, 0.26))
    )


def write_all(out):
    for stage in range(4):
        yield f"draw/egg_{stage}.svg", svg(400, 460, big_egg(stage))
    yield "draw/shell_top.svg", svg(400, 260, shell_top())
    yield "draw/shell_bottom.svg", svg(400, 260, shell_bottom())
    yield "draw/burst.svg", svg(300, 300, burst())
    yield "draw/card_back.svg", svg(360, 500, card_back())
    yield "draw/card_front_chosen.svg", svg(360, 500, card_front(True))
    yield "draw/card_front.svg", svg(360, 500, card_front(False))
    yield "draw/card_rays.svg", svg(700, 700, card_rays())
    yield "draw/card_light.svg", svg(500, 500, card_light())
