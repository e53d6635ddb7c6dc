"""The twelve bird kinds: one round body shared by all, told apart by colours and one feature each.

Every part of a kind is drawn in the same 100x100 box as its adult body, facing right, feet on
the bottom edge, so stacking the parts at one position lines them up.
"""

import random

from .svg import (
    INK,
    P,
    circle,
    ellipse,
    g,
    line,
    num,
    outline_ellipse,
    outline_path,
    path,
    rect,
    stroke_only,
    svg,
)

# The adult body: one ball (head and body together), feet at y 98.
BODY = (50, 60, 33, 32)
EYE = (65, 46)

WING = "M60 58C54 48 34 48 24 58C20 63 16 68 12 74C26 78 46 78 56 68C60 64 61 61 60 58Z"
TAILS = {
    "plain": "M28 64L6 56Q3 66 8 77L30 76Z",
    "forked": "M28 62L0 46L15 68L1 92L32 78Z",
    "cocked": "M26 68L5 38Q9 31 16 34L36 60Z",
    "short": "M27 66L11 62L12 75L29 77Z",
}
BEAKS = {
    "small": "M79 45L92 51L79 57Z",
    "pointed": "M79 46L96 51L79 55Z",
    "long": "M78 44L99 50L78 55Z",
    "stout": "M78 43L91 50L78 58Z",
}


# Marks painted inside the body outline (clipped to it).
def cap(colour, low=42):
    return ("ellipse", (60, low - 16, 30, 16), colour)


MARKS = {
    "belly": ("ellipse", (54, 80, 22, 13)),
    "face_front": ("ellipse", (70, 60, 22, 28)),
    "breast": ("ellipse", (66, 72, 26, 24)),
    "cheek": ("ellipse", (62, 54, 11, 8)),
    "mask": ("ellipse", (81, 49, 13, 12)),
    "back": ("ellipse", (24, 44, 26, 30)),
    "bib": ("ellipse", (78, 65, 8, 9)),
    "throat": ("ellipse", (79, 60, 7, 6)),
    "underside": ("ellipse", (56, 82, 32, 18)),
}


def mark(name, colour):
    kind, geom = MARKS[name]
    return (kind, geom, colour)


def stripe(x1, y1, x2, y2, colour, width):
    return ("stripe", (x1, y1, x2, y2, width), colour)


def speckles(colour, seed, count=9):
    rng = random.Random(seed)
    dots = []
    while len(dots) < count:
        x, y = rng.uniform(28, 76), rng.uniform(36, 86)
        if ((x - 50) / 30) ** 2 + ((y - 60) / 29) ** 2 < 1 and abs(x - EYE[0]) + abs(y - EYE[1]) > 10:
            dots.append((round(x), round(y)))
    return ("dots", tuple(dots), colour)


# Each kind: body colour, marks inside the body, wing and its bars, tail shape and colour, beak,
# an optional crest, the accent for its hat and backpack, its egg, and whether its eye sits on a
# dark patch (then the face's lines are drawn light).
KINDS = {
    "robin": dict(
        body="brown",
        marks=[mark("face_front", "orange"), mark("belly", "cream")],
        wing="brown",
        bars=[],
        tail=("plain", "brown"),
        beak=("small", "ink"),
        accent="green",
        egg=("sky", "blue"),
        dark_eye=False,
    ),
    "blue_tit": dict(
        body="yellow",
        marks=[cap("blue", 42), mark("cheek", "cream"), stripe(86, 47, 42, 44, "ink", 5)],
        wing="blue",
        bars=[("cream", "M24 64C34 60 44 60 54 62")],
        tail=("plain", "blue"),
        beak=("small", "ink"),
        accent="plum",
        egg=("cream", "red"),
        dark_eye=True,
    ),
    "sparrow": dict(
        body="sand",
        marks=[mark("back", "brown"), cap("grey", 40), mark("cheek", "cream"), mark("bib", "ink")],
        wing="brown",
        bars=[("ink", "M26 62L36 58"), ("ink", "M30 68L42 63"), ("ink", "M40 71L50 66")],
        tail=("plain", "brown"),
        beak=("stout", "ink"),
        accent="blue",
        egg=("cream", "brown"),
        dark_eye=False,
    ),
    "goldfinch": dict(
        body="sand",
        marks=[cap("ink", 38), mark("cheek", "cream"), mark("mask", "red"), mark("belly", "cream")],
        wing="ink",
        bars=[("yellow", "M20 68C32 62 44 60 56 62")],
        tail=("plain", "ink"),
        beak=("pointed", "cream"),
        accent="red",
        egg=("cream", "pink"),
        dark_eye=False,
    ),
    "wren": dict(
        body="brown",
        marks=[mark("belly", "sand"), stripe(58, 39, 76, 41, "cream", 3.5)],
        wing="brown",
        bars=[("sand", "M28 64L32 60"), ("sand", "M38 68L42 63"), ("sand", "M48 68L52 63")],
        tail=("cocked", "brown"),
        beak=("pointed", "ink"),
        accent="yellow",
        egg=("cream", "orange"),
        dark_eye=False,
    ),
    "chaffinch": dict(
        body="pink",
        marks=[mark("back", "brown"), cap("grey", 44), mark("belly", "cream")],
        wing="brown",
        bars=[("cream", "M22 66C32 60 42 58 52 58"), ("cream", "M30 72C38 69 46 68 52 68")],
        tail=("plain", "ink"),
        beak=("stout", "grey"),
        accent="sky",
        egg=("pink", "brown"),
        dark_eye=False,
    ),
    "bullfinch": dict(
        body="grey",
        marks=[mark("breast", "red"), cap("ink", 50), ("ellipse", (50, 90, 16, 7), "cream")],
        wing="ink",
        bars=[("cream", "M22 66C32 61 44 60 54 62")],
        tail=("plain", "ink"),
        beak=("stout", "ink"),
        accent="orange",
        egg=("sky", "plum"),
        dark_eye=True,
    ),
    "kingfisher": dict(
        body="blue",
        marks=[
            ("ellipse", (62, 76, 26, 18), "orange"),
            ("ellipse", (54, 51, 9, 5), "orange"),
            mark("throat", "cream"),
            stripe(22, 46, 42, 36, "sky", 5),
        ],
        wing="blue",
        bars=[
            ("sky", "M28 64L30 63"),
            ("sky", "M38 62L40 61"),
            ("sky", "M46 66L48 65"),
            ("sky", "M34 70L36 69"),
        ],
        tail=("short", "blue"),
        beak=("long", "ink"),
        accent="yellow",
        egg=("cream", "blue"),
        dark_eye=False,
    ),
    "swallow": dict(
        body="blue",
        marks=[mark("mask", "red"), ("ellipse", (56, 82, 28, 16), "cream")],
        wing="blue",
        bars=[],
        tail=("forked", "blue"),
        beak=("small", "ink"),
        accent="green",
        egg=("cream", "red"),
        dark_eye=False,
    ),
    "starling": dict(
        body="plum",
        marks=[("ellipse", (38, 40, 22, 14), "forest", 0.45), speckles("cream", 11)],
        wing="plum",
        bars=[
            ("cream", "M26 64L27 64"),
            ("cream", "M36 60L37 60"),
            ("cream", "M44 66L45 66"),
            ("cream", "M32 70L33 70"),
        ],
        tail=("short", "plum"),
        beak=("pointed", "yellow"),
        accent="orange",
        egg=("sky", "cream"),
        dark_eye=False,
    ),
    "nuthatch": dict(
        body="grey",
        marks=[
            mark("underside", "sand"),
            ("ellipse", (38, 86, 14, 8), "orange"),
            mark("throat", "cream"),
            stripe(88, 47, 34, 40, "ink", 6),
        ],
        wing="grey",
        bars=[],
        tail=("short", "grey"),
        beak=("long", "grey"),
        accent="red",
        egg=("sand", "brown"),
        dark_eye=True,
    ),
    "waxwing": dict(
        body="sand",
        marks=[("ellipse", (24, 70, 20, 24), "grey"), stripe(86, 49, 50, 40, "ink", 7), mark("bib", "ink")],
        wing="grey",
        bars=[("red", "M48 66L50 65"), ("red", "M54 63L55 62"), ("yellow", "M16 72L34 73")],
        tail=("plain", "grey"),
        beak=("small", "ink"),
        accent="plum",
        egg=("grey", "ink"),
        dark_eye=True,
        crest=True,
        behind=[path("M8 56L5 56Q2 66 7 77L11 77Q7 67 10 57Z", "yellow")],  # the tail's yellow tip
    ),
}

# The stage's nurse: a soft white bird in blue scrubs with a nurse's cap.
KINDS["nurse"] = dict(
    body="cream",
    marks=[mark("belly", "pink"), ("ellipse", (54, 80, 16, 8), "cream")],
    wing="sky",
    bars=[],
    tail=("plain", "sky"),
    beak=("small", "orange"),
    accent="red",
    egg=("cream", "sky"),
    dark_eye=False,
    nurse_cap=True,
)

CREST = "M64 34Q58 10 30 10Q38 14 40 20Q30 18 24 24Q38 26 42 36Z"


def _mark_svg(m):
    kind, geom, colour = m[0], m[1], m[2]
    opacity = m[3] if len(m) > 3 else None
    extra = f'fill-opacity="{num(opacity)}"' if opacity is not None else ""
    if kind == "ellipse":
        return ellipse(*geom, colour, extra)
    if kind == "stripe":
        x1, y1, x2, y2, w = geom
        return stroke_only(f"M{num(x1)} {num(y1)}L{num(x2)} {num(y2)}", colour, w)
    if kind == "dots":
        return "".join(circle(x, y, 2.2, colour) for x, y in geom)
    raise ValueError(kind)


def adult_parts(kind):
    return body_svg(KINDS[kind])


def body_svg(k):
    """The adult body: tail and feet behind, the ball, marks clipped to it, wing and beak on top."""
    cx, cy, rx, ry = BODY
    tail_shape, tail_colour = k["tail"]
    beak_shape, beak_colour = k["beak"]
    back = []
    if k.get("crest"):
        back.append(path(CREST, k["body"]))
    back.append(path(TAILS[tail_shape], tail_colour))
    back.extend(k.get("behind", []))
    back.append(rect(40, 86, 6, 12, "orange", 3))
    back.append(rect(54, 86, 6, 12, "orange", 3))
    back.append(ellipse(cx, cy, rx, ry, k["body"]))
    marks = "".join(_mark_svg(m) for m in k["marks"])
    wing = path(WING, k["wing"])
    bars = "".join(stroke_only(d, col, 4) for col, d in k["bars"])
    return (
        f'<defs><clipPath id="body"><ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/></clipPath>'
        f'<clipPath id="wing"><path d="{WING}"/></clipPath></defs>'
        + g("".join(back), line(3))
        + g(marks, 'clip-path="url(#body)"')
        + outline_ellipse(cx, cy, rx, ry)
        + g(wing, line(2.5))
        + g(bars, 'clip-path="url(#wing)"')
        + outline_path(WING, 2.5)
        + g(path(BEAKS[beak_shape], beak_colour), line(2.5))
        + (nurse_cap() if k.get("nurse_cap") else "")
        + k.get("front", "")
    )


def nurse_cap():
    cap = path("M40 32L36 16Q54 8 72 16L70 33Q56 27 40 32Z", "cream")
    cross = rect(51, 15, 6, 14, "red", 1.5) + rect(47, 19, 14, 6, "red", 1.5)
    return g(cap, line(2.5)) + g(cross, 'stroke="none"')


def face(kind, happy):
    return face_svg(KINDS[kind], happy)


def face_svg(k, happy):
    ex, ey = EYE
    mark_colour = P["cream"] if k["dark_eye"] else INK
    if happy:
        eye = (
            f'<path d="M{ex - 6} {ey + 1}Q{ex} {ey - 7} {ex + 6} {ey + 1}" fill="none" '
            f'stroke="{mark_colour}" stroke-width="3.5" stroke-linecap="round"/>'
        )
        cheek = ellipse(ex + 6, ey + 10, 5.5, 3.5, "pink", 'fill-opacity="0.9"')
        return eye + cheek
    ring = circle(ex, ey, 6.5, "cream") if k["dark_eye"] else ""
    return ring + circle(ex, ey, 4.5, "ink") + circle(ex + 1.5, ey - 1.5, 1.5, "cream")


def hat(kind):
    """A little pilot's helmet with goggles, in the kind's accent colour."""
    a = KINDS[kind]["accent"]
    helmet = (
        path("M27 43C25 20 39 13 54 13C69 13 79 24 78 41C64 35 42 35 27 43Z", a)
        + ellipse(33, 46, 7, 9, a)
        + stroke_only("M30 38C44 31 64 31 76 36", "ink", 2, 'stroke-opacity="0.35"')
    )
    goggles = rect(46, 17, 30, 6, "brown", 3) + circle(54, 21, 6.5, "sky") + circle(68, 22, 6.5, "sky")
    shine = circle(52, 19, 1.8, "cream") + circle(66, 20, 1.8, "cream")
    return g(helmet + goggles, line(2.5)) + shine


def backpack(kind):
    """A rucksack drawn behind the body: it shows where it stands out over the bird's back."""
    a = KINDS[kind]["accent"]
    pack = (
        rect(2, 30, 36, 48, a, 11, 'transform="rotate(-12 20 54)"')
        + path("M4 44Q16 30 34 36L36 30Q30 20 16 22Q4 26 4 44Z", a, 'transform="rotate(-12 20 54)"')
        + rect(5, 50, 14, 16, "cream", 4, 'transform="rotate(-12 20 54)"')
    )
    handle = stroke_only("M12 26Q16 14 26 20", "ink", 6) + stroke_only("M12 26Q16 14 26 20", a, 2.5)
    return handle + g(pack, line(2.5))


def egg(kind):
    base, spot = KINDS[kind]["egg"]
    shape = "M50 40C66 40 74 64 74 78C74 91 63 98 50 98C37 98 26 91 26 78C26 64 34 40 50 40Z"
    rng = random.Random(kind)
    dots = []
    for _ in range(7):
        x, y = rng.uniform(34, 66), rng.uniform(52, 90)
        dots.append(
            ellipse(round(x), round(y), round(rng.uniform(2, 4.5), 1), round(rng.uniform(1.5, 3.5), 1), spot)
        )
    return (
        f'<defs><clipPath id="egg"><path d="{shape}"/></clipPath></defs>'
        + g(path(shape, base), line(3))
        + g(
            "".join(dots) + ellipse(40, 60, 5, 9, "cream", 'fill-opacity="0.7" transform="rotate(20 40 60)"'),
            'clip-path="url(#egg)"',
        )
        + outline_path(shape)
    )


def baby(kind):
    """A fluffy chick in the kind's colours, its eye drawn in (the faces belong to the adult)."""
    k = KINDS[kind]
    body = k["body"]
    top = next((m[2] for m in k["marks"] if m[0] == "ellipse" and m[1][1] < 30), body)
    cx, cy, rx, ry = 50, 74, 25, 24
    tuft = stroke_only("M48 52Q44 42 38 42M50 51Q52 40 48 36M52 52Q58 44 64 46", "ink", 5) + stroke_only(
        "M48 52Q44 42 38 42M50 51Q52 40 48 36M52 52Q58 44 64 46", top, 2.5
    )
    return (
        f'<defs><clipPath id="chick"><ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/></clipPath></defs>'
        + tuft
        + g(
            rect(42, 92, 5, 7, "orange", 2.5)
            + rect(53, 92, 5, 7, "orange", 2.5)
            + ellipse(cx, cy, rx, ry, body),
            line(3),
        )
        + g(ellipse(50, 54, 26, 10, top) + ellipse(54, 88, 16, 9, "cream"), 'clip-path="url(#chick)"')
        + outline_ellipse(cx, cy, rx, ry)
        + g(
            ellipse(38, 80, 10, 7, k["wing"], 'transform="rotate(-20 38 80)"')
            + path("M72 69L83 74L72 79Z", "orange"),
            line(2.5),
        )
        + circle(63, 67, 4, "cream")
        + circle(63, 67, 3.2, "ink")
        + circle(64.2, 65.8, 1.1, "cream")
        + ellipse(66, 77, 4, 2.5, "pink", 'fill-opacity="0.9"')
    )


def icon(kind):
    a = KINDS[kind]["accent"]
    badge = g(circle(50, 50, 46, "cream", f'stroke-width="6" stroke="{P[a]}"'))
    ring = outline_ellipse(50, 50, 49, 49, 2)
    bird = g(adult_parts(kind) + face(kind, True), 'transform="translate(12 8) scale(0.78)"')
    return badge + ring + bird


def write_all(out):
    """Yield (relative path, text) for every bird file."""
    for kind in KINDS:
        d = f"birds/{kind}/"
        yield d + "adult.svg", svg(100, 100, adult_parts(kind))
        yield d + "baby.svg", svg(100, 100, baby(kind))
        yield d + "egg.svg", svg(70, 80, egg(kind), 15, 20)  # the egg fills a 0.7 by 0.8 frame
        yield d + "face_happy.svg", svg(100, 100, face(kind, True))
        yield d + "face_neutral.svg", svg(100, 100, face(kind, False))
        yield d + "hat.svg", svg(100, 100, hat(kind))
        yield d + "backpack.svg", svg(100, 100, backpack(kind))
        yield d + "icon.svg", svg(100, 100, icon(kind))
