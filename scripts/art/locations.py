"""The three locations, each its own look: 0 Meadow, 1 Willow Creek, 2 Cloud Peak.

Each location dresses the same world objects: a stage's backdrop, ground, nest tree and bus-stop
sign, the road the bus drives, the flying school, its launch pad and the ground it stands on.
Backdrops keep their outlines faint so the stages in front stay readable.
"""

import math
import random

from .svg import P, circle, ellipse, g, line, num, path, rect, stroke_only, svg
from .world import bus_pictogram, star

FAINT = 'stroke="#4a3a5c" stroke-opacity="0.3" stroke-width="5" stroke-linejoin="round"'

STYLES = {
    0: dict(  # Meadow: a sunny green field
        sky="sky",
        grass="green",
        soil="sand",
        edge="forest",
        pole="brown",
        sign="yellow",
        wall="cream",
        roof="plum",
        trim="sand",
        road="grey",
        verge="green",
        pad="grey",
        mark="yellow",
    ),
    1: dict(  # Willow Creek: soft greens, water and wood
        sky="sky",
        grass="green",
        soil="brown",
        edge="blue",
        pole="grey",
        sign="sky",
        wall="sand",
        roof="blue",
        trim="brown",
        road="sand",
        verge="green",
        pad="brown",
        mark="sky",
    ),
    2: dict(  # Cloud Peak: dusk, snow and stone
        sky="plum",
        grass="cream",
        soil="grey",
        edge="sky",
        pole="red",
        sign="cream",
        wall="grey",
        roof="red",
        trim="cream",
        road="grey",
        verge="cream",
        pad="grey",
        mark="red",
    ),
}


def blobs(items, colour, outline=4, extra=""):
    """Overlapping circles with one outline round all of them."""
    circles = "".join(circle(x, y, r, colour) for x, y, r in items)
    return g(circles, line(outline * 2) + extra) + g(circles, 'stroke="none"' + extra)


def cloud(x, y, s, colour="cream", opacity=1.0):
    puffs = ((0, 0, 60), (70, -30, 80), (150, 0, 60), (75, 20, 60))
    circles = "".join(circle(x + dx * s, y + dy * s, r * s, colour) for dx, dy, r in puffs)
    flat = rect(x - 50 * s, y, 250 * s, 50 * s, colour, 25 * s)
    body = g(circles + flat, FAINT.replace('stroke-width="5"', 'stroke-width="10"')) + g(
        circles + flat, 'stroke="none"'
    )
    return g(body, f'opacity="{num(opacity)}"') if opacity < 1 else body


def hills(y, amp, colour, seed, step=240, bottom=640, opacity=None):
    rng = random.Random(seed)
    d = f"M0 {y}"
    x = 0
    while x < 1440:
        d += f"Q{x + step // 2} {y - amp * rng.uniform(0.6, 1.2):.0f} {x + step} {y}"
        x += step
    d += f"V{bottom}H0Z"
    extra = FAINT + (f' fill-opacity="{num(opacity)}"' if opacity else "")
    return path(d, colour, extra)


def bands(base, overlays, h=640):
    s = rect(0, 0, 1440, h, base)
    for y, colour, op in overlays:
        s += rect(0, y, 1440, h - y, colour, 0, f'fill-opacity="{num(op)}"')
    return s


# --- stage backdrops (1440x640: one stage; its lowest 1.2 units lie under the ground) ----------


def meadow_background():
    rng = random.Random(7)
    far_trees = "".join(
        circle(x, y, r, "forest", FAINT)
        for x, y, r in ((160, 400, 34), (210, 410, 26), (980, 380, 40), (1040, 396, 28))
    )
    flowers = "".join(
        circle(
            rng.randint(20, 1420),
            rng.randint(470, 520),
            rng.choice((5, 7)),
            rng.choice(("pink", "yellow", "cream")),
        )
        for _ in range(30)
    )
    return (
        bands("sky", [(260, "cream", 0.12), (400, "cream", 0.18)])
        + cloud(140, 120, 0.9)
        + cloud(760, 220, 0.7)
        + cloud(1180, 90, 0.8, opacity=0.9)
        + far_trees
        + hills(430, 90, "forest", 1, 320)
        + hills(480, 60, "green", 2, 260)
        + flowers
    )


def willow_background():
    rng = random.Random(3)
    willows = ""
    for x, y, s in ((160, 420, 0.8), (560, 440, 0.6), (1000, 410, 0.9), (1340, 440, 0.6)):
        strands = "".join(
            stroke_only(
                f"M{x + dx * s:.0f} {y - 150 * s:.0f}Q{x + dx * 1.3 * s:.0f} {y - 60 * s:.0f} "
                f"{x + dx * 1.1 * s:.0f} {y + 30 * s:.0f}",
                "forest",
                12 * s,
            )
            for dx in (-120, -80, -40, 0, 40, 80, 120)
        )
        willows += (
            rect(x - 10 * s, y - 110 * s, 20 * s, 160 * s, "brown", 6, FAINT)
            + ellipse(x, y - 160 * s, 140 * s, 80 * s, "green", FAINT)
            + strands
        )
    creek = path("M0 470Q360 440 720 466Q1080 492 1440 456V640H0Z", "blue", FAINT)
    ripples = "".join(
        stroke_only(f"M{x} {y}h{rng.randint(40, 90)}", "sky", 7, 'stroke-opacity="0.8"')
        for x, y in ((rng.randint(20, 1320), rng.randint(488, 516)) for _ in range(12))
    )
    return (
        bands("sky", [(0, "green", 0.12), (200, "cream", 0.2), (360, "cream", 0.2)])
        + circle(1220, 110, 60, "cream", FAINT)
        + circle(1220, 110, 46, "yellow")
        + cloud(120, 150, 0.8, "cream", 0.85)
        + cloud(700, 90, 0.6, "pink", 0.5)
        + hills(420, 80, "green", 5, 360, opacity=0.7)
        + willows
        + creek
        + ripples
    )


def peak_background():
    rng = random.Random(11)
    twinkles = "".join(
        star(rng.randint(20, 1420), rng.randint(16, 200), rng.choice((7, 9, 12)), "cream") for _ in range(16)
    )

    def mountain(x, base, half, height):
        top = base - height
        body = path(f"M{x - half} {base}L{x} {top}L{x + half} {base}Z", "grey", FAINT)
        k = height * 0.3
        cap = path(
            f"M{x - half * 0.3:.0f} {top + k:.0f}L{x} {top}L{x + half * 0.3:.0f} {top + k:.0f}"
            f"L{x + half * 0.12:.0f} {top + k * 0.8:.0f}L{x} {top + k * 1.07:.0f}L{x - half * 0.14:.0f} {top + k * 0.83:.0f}Z",
            "cream",
            FAINT,
        )
        return body + cap

    return (
        bands("plum", [(0, "ink", 0.25), (200, "pink", 0.25), (330, "pink", 0.3)])
        + twinkles
        + mountain(260, 560, 380, 380)
        + mountain(1120, 560, 420, 420)
        + mountain(700, 580, 300, 260)
        + cloud(-40, 470, 0.9)
        + cloud(360, 500, 0.8)
        + cloud(760, 470, 1.0)
        + cloud(1180, 500, 0.9)
        + rect(0, 500, 1440, 140, "cream")
    )


# --- grounds ------------------------------------------------------------------------------------


def ground(w, h, st, seed, detail_rows=1):
    """A strip of ground: scalloped top band, soil below; feet stand 0.3 below the top edge."""
    rng = random.Random(seed)
    top, soil, edge = st["grass"], st["soil"], st["edge"]
    scallops = "M0 18" + "".join(f"Q{60 + i * 120} 2 {120 + i * 120} 18" for i in range(w // 120)) + "V44H0Z"
    stones = "".join(
        ellipse(
            rng.randint(20, w - 20),
            rng.randint(56, h - 12),
            rng.randint(8, 16),
            rng.randint(5, 9),
            "ink",
            'fill-opacity="0.18"',
        )
        for _ in range(10 * detail_rows)
    )
    return (
        g(rect(-4, 24, w + 8, h, soil), line(4))
        + g(stones, 'stroke="none"')
        + g(path(scallops, top), line(4))
        + stroke_only(f"M0 44H{w}", edge, 5, 'stroke-opacity="0.6"')
    )


def ground_details(st, index, w, seed):
    rng = random.Random(seed)
    if index == 0:  # flowers in the grass
        return g(
            "".join(
                circle(
                    rng.randint(10, w - 10), rng.randint(10, 22), 5, rng.choice(("pink", "yellow", "cream"))
                )
                for _ in range(w // 60)
            ),
            'stroke="#4a3a5c" stroke-width="2"',
        )
    if index == 1:  # tufts and pebbles
        tufts = "".join(
            stroke_only(f"M{x} 18l-8 -16M{x + 8} 18l0 -18M{x + 16} 18l8 -16", "forest", 5)
            for x in range(40, w, 190)
        )
        pebbles = g(
            "".join(
                ellipse(
                    rng.randint(20, w - 20),
                    rng.randint(60, 100),
                    rng.randint(10, 16),
                    rng.randint(6, 9),
                    "grey",
                )
                for _ in range(w // 110)
            ),
            'stroke="#4a3a5c" stroke-width="3"',
        )
        return tufts + pebbles
    drifts = g(  # snow drifts on the rock
        "".join(
            ellipse(
                rng.randint(40, w - 40),
                rng.randint(66, 100),
                rng.randint(22, 40),
                rng.randint(6, 10),
                "cream",
            )
            for _ in range(w // 160)
        ),
        'stroke="#4a3a5c" stroke-width="3" stroke-opacity="0.6"',
    )
    return drifts


def reception_ground(index):
    st = STYLES[index]
    return ground(1440, 120, st, 20 + index) + ground_details(st, index, 1440, 30 + index)


def top_ground(index):
    st = STYLES[index]
    return ground(1440, 240, st, 40 + index, 2) + ground_details(st, index, 1440, 50 + index)


# --- nest trees (520x560): nests sit at x 125 and 395, 1.3 and 3.4 above the foot ------------

BRANCHES = (
    "M250 486Q160 480 40 462",
    "M270 486Q360 480 480 462",
    "M250 276Q160 270 40 252",
    "M270 276Q360 270 480 252",
)


def branches(colour):
    return "".join(stroke_only(d, "ink", 24) + stroke_only(d, colour, 16) for d in BRANCHES)


def trunk(colour):
    return g(path("M220 560Q236 420 244 120H276Q284 420 300 560Z", colour), line(4))


def meadow_tree():
    crown = blobs(((260, 110, 100), (150, 160, 76), (370, 160, 76), (200, 60, 50), (320, 60, 50)), "green")
    tufts = blobs(((44, 450, 34), (476, 450, 34), (44, 240, 34), (476, 240, 34)), "green")
    shade = g(
        ellipse(300, 190, 70, 26, "forest", 'fill-opacity="0.45"')
        + ellipse(170, 200, 50, 20, "forest", 'fill-opacity="0.45"'),
        'stroke="none"',
    )
    fruit = g(
        "".join(
            circle(x, y, 9, "pink") for x, y in ((190, 100), (300, 70), (360, 150), (240, 170), (120, 150))
        ),
        line(2.5),
    )
    return (
        trunk("brown")
        + branches("brown")
        + crown
        + shade
        + ellipse(220, 70, 40, 16, "cream", 'fill-opacity="0.3"')
        + fruit
        + tufts
    )


def willow_tree():
    strands = ""
    for k, dx in enumerate(range(-220, 221, 40)):
        top = 150 + 60 * (abs(dx) / 220) ** 2
        length = 200 - abs(dx) * 0.35 + (k % 3) * 18
        d = f"M{260 + dx} {top:.0f}Q{260 + dx * 1.08:.0f} {top + length * 0.5:.0f} {260 + dx * 1.14:.0f} {top + length:.0f}"
        strands += stroke_only(d, "ink", 14, 'stroke-opacity="0.45"') + stroke_only(
            d, "green" if k % 2 else "forest", 9
        )
    crown = g(ellipse(260, 120, 240, 104, "green"), line(4)) + ellipse(
        190, 70, 80, 24, "cream", 'fill-opacity="0.3"'
    )
    return trunk("brown") + strands + branches("brown") + crown


def peak_tree():
    tiers = ((470, 300, 250), (262, 110, 220), (130, 0, 150))  # bottom y, apex y, half width
    body = ""
    for bottom, apex, half in tiers:
        body += g(path(f"M{260 - half} {bottom}L260 {apex}L{260 + half} {bottom}Z", "forest"), line(4))
        snow_h = (bottom - apex) * 0.35
        body += g(
            path(
                f"M{260 - half * 0.35:.0f} {apex + snow_h:.0f}L260 {apex}L{260 + half * 0.35:.0f} {apex + snow_h:.0f}"
                f"L{260 + half * 0.15:.0f} {apex + snow_h * 0.8:.0f}L260 {apex + snow_h * 1.05:.0f}L{260 - half * 0.15:.0f} {apex + snow_h * 0.8:.0f}Z",
                "cream",
            )
            + path(
                f"M{260 - half} {bottom}Q{260 - half * 0.5} {bottom - 14} 260 {bottom - 6}Q{260 + half * 0.5} {bottom - 14} {260 + half} {bottom}Z",
                "cream",
            ),
            line(3),
        )
    return g(rect(244, 460, 32, 100, "brown"), line(4)) + body


TREES = {0: meadow_tree, 1: willow_tree, 2: peak_tree}


# --- bus-stop signs (120x220) -------------------------------------------------------------------


def bus_stop(index):
    st = STYLES[index]
    parts = [
        g(
            rect(54, 70, 12, 146, st["pole"], 4)
            + ellipse(60, 216, 24, 4, "ink", 'fill-opacity="0.25" stroke="none"'),
            line(3),
        ),
        g(circle(60, 42, 34, st["sign"]), line(4)),
        bus_pictogram(60, 41, 1.05),
    ]
    if index == 1:  # a lantern on an arm
        parts.append(
            stroke_only("M66 100H94V110", "grey", 4) + g(rect(86, 110, 16, 22, "yellow", 5), line(3))
        )
    if index == 2:  # snow on the sign
        parts.append(g(path("M30 22Q60 -2 90 22Q74 16 60 20Q46 16 30 22Z", "cream"), line(3)))
    return "".join(parts)


# --- the bus road (140x640, repeats up the column) ------------------------------------------------


def road(index):
    st = STYLES[index]
    parts = [rect(0, 0, 140, 640, st["verge"]), rect(16, 0, 108, 640, st["road"])]
    if index == 1:  # cobbles, kept off the tile's edges so the tile repeats cleanly
        rng = random.Random(61)
        parts.append(
            g(
                "".join(
                    ellipse(x + rng.randint(-4, 4), y, 14, 9, "grey", 'fill-opacity="0.7"')
                    for y in range(20, 640, 40)
                    for x in ((36, 70, 104) if (y // 40) % 2 == 0 else (53, 87))
                ),
                'stroke="#4a3a5c" stroke-width="2" stroke-opacity="0.5"',
            )
        )
    else:
        parts.append(
            g("".join(rect(64, y, 12, 80, "cream", 5) for y in (40, 200, 360, 520)), 'stroke="none"')
        )
    parts.append(stroke_only("M16 -10V650M124 -10V650", "ink", 4, 'stroke-opacity="0.6"'))
    if index == 0:
        parts.append(
            g(
                "".join(circle(8, y, 4, "yellow") + circle(132, y + 60, 4, "pink") for y in (60, 260, 460)),
                'stroke="none"',
            )
        )
    return "".join(parts)


# --- the flying school (720x800) and its launch pad (440x100) ----------------------------------


def school(index):
    st = STYLES[index]
    wall, roof, trim = st["wall"], st["roof"], st["trim"]
    parts = [
        g(
            rect(356, 14, 6, 70, "grey", 3)
            + path("M362 18L424 30L362 46Z", "red")
            + path("M382 22L402 26L402 38L382 42Z", "cream"),
            line(3),
        ),
        g(rect(250, 150, 220, 190, wall, 10) + path("M228 160L360 70L492 160Z", roof), line(4)),
        g(circle(360, 240, 40, "sky") + stroke_only("M360 204V276M324 240H396", "ink", 4), line(4)),
        g(rect(70, 390, 580, 390, wall, 16), line(4)),
        g(path("M30 410L360 250L690 410Z", roof), line(4)),
        g(
            circle(360, 350, 32, "yellow")
            + path("M328 348Q292 320 264 332Q292 340 302 356Q282 356 272 370Q306 370 328 358Z", "cream")
            + path("M392 348Q428 320 456 332Q428 340 418 356Q438 356 448 370Q414 370 392 358Z", "cream"),
            line(3),
        ),
        g("".join(rect(x, y, 90, 100, "sky", 12) for x in (110, 520) for y in (440, 590)), line(4)),
        g(
            "".join(
                rect(x + 12, y + 12, 20, 36, "cream", 6, 'fill-opacity="0.7"')
                for x in (110, 520)
                for y in (440, 590)
            ),
            'stroke="none"',
        ),
        g(path("M240 780V600Q240 480 360 480Q480 480 480 600V780Z", "brown"), line(4)),
        path("M262 780V608Q262 504 360 504Q458 504 458 608V780Z", "ink", 'fill-opacity="0.6"'),
        stroke_only("M262 640H458M262 700H458M262 760H458", "brown", 6, 'stroke-opacity="0.8"'),
        g(rect(50, 766, 620, 30, trim, 8), line(4)),
    ]
    if index == 1:  # planks on the wooden walls
        parts.insert(
            4,
            stroke_only(
                "M74 450H646M74 520H646M74 700H646M254 200H466M254 270H466",
                "brown",
                3,
                'stroke-opacity="0.4"',
            ),
        )
    if index == 2:  # snow on both roofs
        parts.append(
            g(
                path(
                    "M30 410L360 250L690 410L640 402L600 380L560 392L520 366L470 378L360 300L250 378L200 366L160 392L120 380L80 402Z",
                    "cream",
                )
                + path(
                    "M228 160L360 70L492 160L450 150L420 132L392 140L360 110L328 140L300 132L270 150Z",
                    "cream",
                ),
                line(3),
            )
        )
    return "".join(parts)


def launch_pad(index):
    st = STYLES[index]
    mark = st["mark"]
    parts = [
        g(
            path("M10 30H430L416 96H24Z", st["pad"])
            + rect(4, 18, 432, 24, "cream" if index != 1 else "sand", 10),
            line(4),
        )
    ]
    if index == 1:
        parts.append(
            stroke_only(
                "M80 44L76 94M150 42V96M220 42V96M290 42V96M360 44L364 94", "ink", 3, 'stroke-opacity="0.35"'
            )
        )
    chevrons = "".join(path(f"M{70 + i * 80} 48l26 14l-26 14h18l26 -14l-26 -14z", mark) for i in range(4))
    parts.append(g(chevrons, line(2.5)))
    parts.append(
        g(circle(30, 30, 6, "sky") + circle(410, 30, 6, "sky") + circle(220, 30, 6, "red"), line(2.5))
    )
    if index == 2:
        parts.append(g(path("M4 24Q60 6 120 20Q180 8 220 20Q300 6 436 24L436 30L4 30Z", "cream"), line(3)))
    return "".join(parts)


BACKGROUNDS = {0: meadow_background, 1: willow_background, 2: peak_background}


def write_all(out):
    for index in STYLES:
        d = f"locations/{index}/"
        yield d + "background.svg", svg(1440, 640, BACKGROUNDS[index]())
        yield d + "reception_ground.svg", svg(1440, 120, reception_ground(index))
        yield d + "top_ground.svg", svg(1440, 240, top_ground(index))
        yield d + "trees.svg", svg(520, 560, TREES[index]())
        yield d + "bus_stop.svg", svg(120, 220, bus_stop(index))
        yield d + "road.svg", svg(140, 640, road(index))
        yield d + "school.svg", svg(720, 800, school(index))
        yield d + "launch_pad.svg", svg(440, 100, launch_pad(index))
