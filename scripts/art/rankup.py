"""The rating card's stars and the pack that bursts open when a new school is bought."""

import math

from .svg import g, line, num, path, rect, stroke_only, svg


def five_star(cx, cy, r, colour):
    pts = []
    for i in range(10):
        a = math.pi / 5 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.48
        pts.append(f"{num(round(cx + rr * math.cos(a), 1))} {num(round(cy + rr * math.sin(a), 1))}")
    return path("M" + "L".join(pts) + "Z", colour)


def rating_star():
    # 100x100: a gold star with a soft shine, tapped to rate.
    shine = path("M38 30L47 18L50 34Z", "cream", 'stroke="none" fill-opacity="0.6"')
    return g(five_star(50, 53, 45, "yellow"), line(5)) + shine



def pack():
    # 400x400: a parcel tied with a ribbon and a bow, what a new school comes in.
    box = g(
        rect(50, 140, 300, 230, "sand", 26)
        + rect(30, 100, 340, 80, "brown", 22)
        + rect(175, 100, 50, 270, "plum")
        + path("M200 100C150 30 80 40 110 96Z", "plum")
        + path("M200 100C250 30 320 40 290 96Z", "plum"),
        line(8),
    )
    shade = rect(62, 300, 276, 56, "ink", 18, 'stroke="none" fill-opacity="0.18"')
    stitches = stroke_only("M80 220L120 220M280 220L320 220M80 260L120 260M280 260L320 260", "brown", 8)
    return box + shade + stitches


def write_all(out):
    yield "ui/star.svg", svg(100, 100, rating_star())
    yield "draw/pack.svg", svg(400, 400, pack())
