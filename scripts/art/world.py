"""World props and shared effects, drawn at the birds' scale (100 box units to one world unit)."""

import math

from .svg import (
    P,
    ring,
    circle,
    ellipse,
    g,
    line,
    num,
    outline_path,
    path,
    rect,
    stroke_only,
    svg,
)


def star(cx, cy, r, colour, inner=0.38):
    """A four-pointed sparkle."""
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{num(round(cx + rr * math.cos(a), 1))} {num(round(cy + rr * math.sin(a), 1))}")
    return path("M" + "L".join(pts) + "Z", colour)


def rays(cx, cy, r0, r1, count, colour, width, opacity):
    d = ""
    for i in range(count):
        a = 2 * math.pi * i / count
        d += (
            f"M{num(round(cx + r0 * math.cos(a), 1))} {num(round(cy + r0 * math.sin(a), 1))}"
            f"L{num(round(cx + r1 * math.cos(a), 1))} {num(round(cy + r1 * math.sin(a), 1))}"
        )
    return stroke_only(d, colour, width, f'stroke-opacity="{num(opacity)}"')


def coin(cx, cy, r):
    """The coin: used by the coin burst and the coin icon alike."""
    return g(
        circle(cx, cy, r, "yellow")
        + circle(cx, cy, r * 0.7, "orange", 'fill-opacity="0.35" stroke-opacity="0.5"')
        + path(
            f"M{num(cx - r * 0.32)} {num(cy + r * 0.3)}Q{num(cx - r * 0.3)} {num(cy - r * 0.4)} "
            f"{num(cx + r * 0.38)} {num(cy - r * 0.42)}Q{num(cx + r * 0.2)} {num(cy + r * 0.2)} "
            f"{num(cx - r * 0.32)} {num(cy + r * 0.3)}Z",
            "cream",
            'stroke="none"',
        ),
        line(max(2, round(r / 8, 1))),
    )


# --- effects ---------------------------------------------------------------------------------


def egg_glow():
    # Drawn in cream so the level's tint gives each kind its own glow; it sits behind the egg.
    cx, cy = 65, 65
    return (
        circle(cx, cy, 50, "cream", 'fill-opacity="0.45"')
        + rays(cx, cy, 44, 62, 12, "cream", 7, 0.9)
        + g(star(18, 24, 10, "cream") + star(112, 30, 8, "cream") + star(114, 108, 7, "cream"), line(1.5))
    )


def baby_glow():
    cx, cy = 70, 70
    sparkles = [
        (18, 50, 10),
        (122, 44, 8),
        (30, 16, 7),
        (110, 12, 10),
        (128, 112, 7),
        (10, 114, 7),
        (70, 6, 6),
    ]
    return (
        circle(cx, cy, 54, "cream", 'fill-opacity="0.4"')
        + ring(cx, cy, 58, "cream", 5, 'stroke-dasharray="8 9"')
        + g("".join(star(x, y, r, "cream") for x, y, r in sparkles), line(1.5))
    )


def coin_burst():
    # 160x120; the centre of the box is the burst's origin.
    coins = [
        (80, 64, 20),
        (34, 40, 14),
        (126, 36, 15),
        (30, 92, 12),
        (132, 94, 13),
        (80, 18, 11),
        (82, 106, 10),
    ]
    sparks = [(56, 18, 7), (108, 12, 5), (150, 64, 7), (10, 64, 6), (110, 112, 6), (50, 112, 5)]
    return g("".join(star(x, y, r, "cream") for x, y, r in sparks), line(1.5)) + "".join(
        coin(x, y, r) for x, y, r in coins
    )


def smoke():
    # One outline round the whole cloud: outlined puffs first, then their fills over the seams.
    puffs = ((30, 64, 20), (56, 52, 26), (78, 70, 16))
    return (
        g("".join(circle(x, y, r, "grey") for x, y, r in puffs), line(6))
        + g("".join(circle(x, y, r, "grey") for x, y, r in puffs), 'stroke="none"')
        + g(circle(48, 42, 8, "cream") + circle(24, 58, 5, "cream"), 'fill-opacity="0.7"')
    )


# --- world props -----------------------------------------------------------------------------


def nest():
    # 170x80, the nest's front: it is drawn over the bird, whose feet stand 0.1 below its top edge.
    bowl = "M4 14Q85 24 166 14Q166 50 140 66Q112 80 85 80Q58 80 30 66Q4 50 4 14Z"
    twigs = "".join(
        stroke_only(d, "sand", 3.5)
        for d in (
            "M14 30Q50 42 92 38",
            "M70 52Q108 54 150 34",
            "M28 56Q64 66 104 64",
            "M104 46Q130 48 158 24",
            "M10 22Q40 32 64 32",
            "M60 72Q90 76 126 64",
        )
    )
    return (
        f'<defs><clipPath id="nest"><path d="{bowl}"/></clipPath></defs>'
        + g(path(bowl, "brown"), line(3))
        + f'<g clip-path="url(#nest)">{twigs}'
        + path("M0 8Q85 20 170 8V24Q85 34 0 24Z", "ink", 'fill-opacity="0.25"')
        + "</g>"
        + outline_path(bowl)
        + stroke_only("M10 16L2 4M160 16L168 4M30 20L26 8M140 20L146 8", "brown", 4)
    )


def nest_locked():
    # 150x100: a nest still to buy, greyed and dashed, with its lock.
    bowl = "M8 44Q75 54 142 44Q142 76 118 88Q96 98 75 98Q54 98 32 88Q8 76 8 44Z"
    return g(path(bowl, "grey", 'fill-opacity="0.5"'), line(3) + ' stroke-dasharray="8 7"') + lock(
        75, 44, 0.42
    )


def lock(cx, cy, s):
    """A padlock centred at (cx, cy), 100 units tall times s."""
    return g(
        stroke_only("M-18 -8V-24Q-18 -44 0 -44Q18 -44 18 -24V-8", "ink", 20)
        + stroke_only("M-18 -8V-24Q-18 -44 0 -44Q18 -44 18 -24V-8", "grey", 12)
        + g(rect(-32, -12, 64, 56, "yellow", 12), line(4))
        + circle(0, 10, 8, "ink")
        + rect(-3.5, 12, 7, 16, "ink", 3),
        f'transform="translate({num(cx)} {num(cy)}) scale({num(s)})"',
    )


def stage_locked():
    # 1300x640: a stage left of the bus's road, still hidden in a bank of cloud. A sign board for
    # the texts spans x 140 to 1160 and y 120 to 370 (5.2 to 2.7 units up); the puffs hug the foot.
    puffs = "".join(
        circle(x, y, r, "cream", 'fill-opacity="0.9"' if i % 2 else "")
        for i, (x, y, r) in enumerate(
            ((30, 640, 70), (150, 655, 85), (290, 640, 60), (420, 660, 80), (560, 645, 65), (700, 660, 85),
             (840, 642, 62), (980, 660, 80), (1120, 645, 66), (1260, 655, 80))
        )
    )
    stripes = "".join(f"M{x} 640L{x + 320} 0" for x in range(-320, 1300, 80))
    return (
        rect(0, 0, 1300, 640, "grey")
        + rect(0, 0, 1300, 640, "sky", 0, 'fill-opacity="0.35"')
        + stroke_only(stripes, "ink", 14, 'stroke-opacity="0.06"')
        + g(puffs, 'stroke="none"')
        + g(rect(140, 120, 1020, 250, "cream", 40), line(6))
        + rect(170, 340, 960, 14, "sand", 7, 'fill-opacity="0.7"')
    )


def desk(level):
    # 240x190, anchor centre-bottom. The counter is low (0.45 units) so the nurse standing behind
    # it (0.55 right of the centre) shows from the chest up.
    top_colour, front, trim = {
        1: ("sand", "brown", "sand"),
        2: ("sand", "sand", "brown"),
        3: ("yellow", "plum", "yellow"),
    }[level]
    parts = []
    if level == 3:  # an awning on two poles, high over the nurse's head
        parts.append(g(rect(14, 20, 8, 120, "grey", 3) + rect(218, 20, 8, 120, "grey", 3), line(3)))
        stripes = "".join(
            path(f"M{4 + i * 58} 8h58v30q-29 16 -58 0z", "red" if i % 2 == 0 else "cream") for i in range(4)
        )
        parts.append(g(stripes, line(3)))
    parts.append(g(rect(12, 156, 216, 32, front, 10) + rect(4, 144, 232, 16, top_colour, 8), line(4)))
    if level >= 2:
        parts.append(
            g(
                rect(26, 164, 88, 18, trim, 6) + rect(126, 164, 88, 18, trim, 6),
                line(3) + ' fill-opacity="0.75"',
            )
        )
    else:
        parts.append(stroke_only("M24 172H216", "ink", 3, 'stroke-opacity="0.3"'))
    # The bell, left of the nurse.
    parts.append(
        g(path("M84 144Q84 124 96 124Q108 124 108 144Z", "yellow") + circle(96, 120, 4, "yellow"), line(3))
    )
    if level >= 2:  # a potted plant at the far left
        parts.append(
            g(
                ellipse(30, 114, 9, 15, "green", 'transform="rotate(-25 30 114)"')
                + ellipse(48, 112, 9, 15, "green", 'transform="rotate(25 48 112)"')
                + ellipse(39, 106, 8, 15, "forest")
                + path("M26 144L29 126H49L52 144Z", "orange"),
                line(3),
            )
        )
    if level == 3:
        parts.append(g("".join(circle(44 + i * 50, 173, 5, "yellow") for i in range(4)), line(2.5)))
    return "".join(parts)


def spawner():
    # 140x230, anchor centre-bottom: the gate new parents come in by; they appear at its foot.
    return (
        g(path("M6 228V70Q6 8 70 8Q134 8 134 70V228Z", "green"), line(4))
        + g(
            ellipse(32, 60, 16, 13, "forest", 'fill-opacity="0.5"')
            + ellipse(110, 48, 15, 12, "forest", 'fill-opacity="0.5"')
            + ellipse(116, 160, 12, 18, "forest", 'fill-opacity="0.5"')
            + ellipse(22, 190, 10, 14, "forest", 'fill-opacity="0.5"'),
            'stroke="none"',
        )
        + g(path("M30 228V118Q30 74 70 74Q110 74 110 118V228Z", "brown"), line(4))
        + path("M42 228V122Q42 88 70 88Q98 88 98 122V228Z", "ink", 'fill-opacity="0.75"')
        + g(rect(22, 218, 96, 10, "yellow", 5), line(3))
        + g(
            circle(26, 34, 6, "pink")
            + circle(114, 28, 6, "yellow")
            + circle(16, 120, 6, "cream")
            + circle(124, 104, 6, "pink")
            + circle(70, 22, 6, "cream"),
            line(2),
        )
    )


def bubble():
    # 130x130, centred; the kind's icon sits in the circle, 0.05 above the box's centre.
    return g(
        path("M65 10A50 50 0 1 1 50 108L40 126L36 98A50 50 0 0 1 65 10Z", "cream"), line(4)
    ) + stroke_only("M30 46Q36 26 56 20", "grey", 4, 'stroke-opacity="0.6"')


def bus_pictogram(cx, cy, s, colour="ink"):
    return g(
        rect(-20, -16, 40, 28, colour, 7)
        + rect(-14, -11, 12, 9, "cream", 2, 'stroke="none"')
        + rect(2, -11, 12, 9, "cream", 2, 'stroke="none"')
        + circle(-11, 14, 5, colour)
        + circle(11, 14, 5, colour),
        f'transform="translate({num(cx)} {num(cy)}) scale({num(s)})"',
    )


def bus():
    # 380x220, facing right, wheels on the bottom edge, anchor centre-bottom.
    return (
        g(rect(10, 30, 352, 154, "yellow", 40) + rect(300, 54, 50, 64, "sky", 14), line(4))
        + g("".join(rect(40 + i * 62, 54, 48, 50, "sky", 10) for i in range(4)), line(3))
        + g(
            "".join(rect(46 + i * 62, 60, 12, 18, "cream", 5, 'fill-opacity="0.7"') for i in range(4)),
            'stroke="none"',
        )
        + g(rect(10, 122, 352, 16, "red"), 'stroke="none"')
        + stroke_only("M12 122H360M12 138H360", "ink", 3)
        + g(rect(248, 112, 40, 64, "sky", 8), line(3))
        + g(circle(352, 152, 9, "cream") + rect(132, 14, 108, 22, "plum", 10), line(3))
        + g(circle(94, 190, 27, "ink") + circle(290, 190, 27, "ink"), line(3))
        + circle(94, 190, 11, "grey")
        + circle(290, 190, 11, "grey")
        + bus_pictogram(186, 25, 0.4, "cream")
    )


def airship():
    # 480x240, nose to the left; the propeller's centre goes at (372, 206).
    env = ellipse(236, 100, 214, 84, "plum")
    bands = f'<defs><clipPath id="env"><ellipse cx="236" cy="100" rx="214" ry="84"/></clipPath></defs>' + g(
        rect(0, 44, 480, 18, "cream", 0, 'fill-opacity="0.9"')
        + rect(0, 132, 480, 14, "pink")
        + ellipse(150, 58, 70, 18, "cream", 'fill-opacity="0.45"'),
        'clip-path="url(#env)" stroke="none"',
    )
    fins = g(path("M400 62L470 18L466 82Z", "red") + path("M400 138L470 182L466 118Z", "red"), line(4))
    gondola = g(
        stroke_only("M188 176L172 196M284 176L300 196", "ink", 4)
        + rect(160, 190, 200, 42, "sand", 18)
        + rect(356, 204, 18, 6, "grey", 2),
        line(4),
    ) + g("".join(circle(196 + i * 42, 210, 9, "sky") for i in range(4)), line(3))
    return (
        fins
        + g(env, line(4))
        + bands
        + f'<ellipse cx="236" cy="100" rx="214" ry="84" fill="none" {line(4)}/>'
        + gondola
    )


def propeller():
    # 100x100, turns about its centre.
    blade = "M50 50C40 36 40 10 50 4C60 10 60 36 50 50Z"
    return g(
        "".join(path(blade, "sand", f'transform="rotate({a} 50 50)"') for a in (0, 120, 240))
        + circle(50, 50, 11, "grey"),
        line(3),
    ) + circle(47, 47, 3.5, "cream")


RING_R, RING_W = 46, 10  # the circular bar's radius and width in its 110x110 box


def progress_back():
    # The bar's track: a dark ring with the ink edge.
    return ring(55, 55, RING_R, "ink", RING_W + 6) + ring(55, 55, RING_R, "grey", RING_W)


def progress_ring():
    # The bar's fill, shown through the mask; a light line along it keeps it round.
    return ring(55, 55, RING_R, "yellow", RING_W) + ring(
        55, 55, RING_R - 2, "cream", 2, 'stroke-opacity="0.7"'
    )


def progress_mask(steps=180):
    """A disc whose alpha falls clockwise from the top, from 1 to 1/steps, so that a ring shown where the
    alpha is above 1 - progress fills clockwise from 12 o'clock.

    Drawn rising clockwise, then mirrored. Each layer is a pie from its start angle round to the top; layer i's opacity is 1/(steps - i)
    so that i+1 stacked layers add up to (i+1)/steps, with no seams between neighbours."""
    cx = cy = 55
    r = 56
    body = ""
    for i in range(steps):
        a = 2 * math.pi * i / steps
        x, y = cx + r * math.sin(a), cy - r * math.cos(a)
        opacity = 1 / (steps - i)
        if i == 0:
            d = f"M{cx - r} {cy}A{r} {r} 0 1 0 {cx + r} {cy}A{r} {r} 0 1 0 {cx - r} {cy}Z"
        else:
            large = 1 if a < math.pi else 0
            d = f"M{cx} {cy}L{x:.2f} {y:.2f}A{r} {r} 0 {large} 1 {cx} {cy - r}Z"
        body += f'<path d="{d}" fill="{P["cream"]}" fill-opacity="{opacity:.5f}"/>'
    return f'<g transform="translate({2 * cx} 0) scale(-1 1)">{body}</g>'


def reminder():
    # 100x100, centred: a badge that asks for a tap.
    return g(circle(50, 50, 44, "red"), line(5)) + g(
        rect(42, 20, 16, 40, "cream", 8) + circle(50, 74, 8.5, "cream"), 'stroke="none"'
    )


def tap_hand():
    # 120x150; the fingertip, the point that taps, is at (44, 6).
    hand = (
        "M34 72V18Q34 4 44 4Q54 4 54 18V58Q58 50 66 52Q74 54 74 62Q80 56 88 60Q94 64 94 72"
        "Q100 68 106 74Q112 80 110 92V110Q110 140 80 146H60Q40 146 30 124L14 96Q8 84 16 78Q24 74 34 86Z"
    )
    return g(path(hand, "cream") + rect(46, 138, 60, 10, "plum", 4), line(4)) + stroke_only(
        "M54 60V76M74 62V78M94 72V84", "ink", 3, 'stroke-opacity="0.45"'
    )


def write_all(out):
    yield "effects/egg_glow.svg", svg(130, 130, egg_glow())
    yield "effects/baby_glow.svg", svg(140, 140, baby_glow())
    yield "effects/coin_burst.svg", svg(160, 120, coin_burst())
    yield "effects/smoke.svg", svg(100, 100, smoke())
    yield "world/nest.svg", svg(170, 80, nest())
    yield "world/nest_locked.svg", svg(150, 100, nest_locked())
    yield "world/stage_locked.svg", svg(1300, 640, stage_locked())
    for level in (1, 2, 3):
        yield f"world/reception_desk_{level}.svg", svg(240, 190, desk(level))
    yield "world/spawner.svg", svg(140, 230, spawner())
    yield "world/bubble.svg", svg(130, 130, bubble())
    yield "world/bus.svg", svg(380, 220, bus())
    yield "world/airship.svg", svg(480, 240, airship())
    yield "world/propeller.svg", svg(100, 100, propeller())
    yield "world/progress_back.svg", svg(110, 110, progress_back())
    yield "world/progress_ring.svg", svg(110, 110, progress_ring())
    yield "world/progress_mask.svg", svg(110, 110, progress_mask())
    yield "world/reminder.svg", svg(100, 100, reminder())
    yield "world/tap_hand.svg", svg(120, 150, tap_hand())
