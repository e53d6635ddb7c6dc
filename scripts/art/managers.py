"""The eight stage managers: grown-up birds of other kinds, each with the thing that marks its job,
standing on a small cloud (they keep watch from above the arrivals)."""

from .birds import BEAKS, body_svg, face_svg, mark
from .svg import circle, ellipse, g, line, path, rect, ring, stroke_only, svg

BEAKS.update(
    {
        "hooked": "M78 41Q94 40 92 56L85 52L78 57Z",
        "toucan": "M76 38Q100 34 99 50Q97 60 78 58Z",
        "puffin": "M77 36Q97 40 96 50Q96 56 77 62Z",
        "bent": "M78 44L91 45Q97 51 93 61L88 54L78 55Z",
    }
)


def glasses():
    return g(
        circle(65, 46, 9, "cream", 'fill-opacity="0.35"') + stroke_only("M56 44Q50 40 44 42", "ink", 3),
        line(3),
    )


MANAGERS = [
    dict(  # 0: the owl, wise with round glasses
        body="brown",
        marks=[("ellipse", (62, 48, 17, 15), "sand"), mark("belly", "sand")],
        wing="brown",
        bars=[("sand", "M28 64L30 63"), ("sand", "M38 62L40 61"), ("sand", "M46 68L48 67")],
        tail=("short", "brown"),
        beak=("hooked", "yellow"),
        dark_eye=False,
        behind=[path("M40 34L34 12L52 28Z", "brown"), path("M62 28L72 8L78 32Z", "brown")],
        front=glasses(),
    ),
    dict(  # 1: the penguin in a bow tie
        body="ink",
        marks=[("ellipse", (64, 66, 24, 28), "cream")],
        wing="ink",
        bars=[],
        tail=("short", "ink"),
        beak=("small", "orange"),
        dark_eye=False,
        front=g(
            path("M62 76L52 70L52 84Z", "red")
            + path("M62 76L72 70L72 84Z", "red")
            + circle(62, 77, 3.5, "red"),
            line(2.5),
        ),
    ),
    dict(  # 2: the parrot with a headset
        body="green",
        marks=[("ellipse", (60, 28, 32, 22), "red"), mark("belly", "yellow")],
        wing="blue",
        bars=[("yellow", "M22 66C32 60 44 60 54 62")],
        tail=("plain", "red"),
        beak=("hooked", "cream"),
        dark_eye=False,
        front=stroke_only("M40 40Q50 10 74 24", "ink", 5)
        + g(rect(36, 38, 10, 14, "ink", 4), line(2))
        + stroke_only("M42 50Q52 64 74 60", "ink", 3)
        + circle(75, 60, 3.5, "red"),
    ),
    dict(  # 3: the toucan in a cap
        body="ink",
        marks=[("ellipse", (74, 58, 12, 14), "cream"), ("ellipse", (56, 86, 14, 8), "red")],
        wing="ink",
        bars=[],
        tail=("plain", "ink"),
        beak=("toucan", "orange"),
        dark_eye=True,
        front=g(path("M78 38Q88 36 98 42Q99 48 92 48Q84 44 78 48Z", "yellow"), line(2))
        + g(
            path("M38 30Q40 12 60 12Q78 14 78 30Z", "plum") + path("M70 28L94 30Q94 36 74 35Z", "plum"),
            line(2.5),
        ),
    ),
    dict(  # 4: the flamingo in a tie
        body="pink",
        marks=[mark("belly", "cream")],
        wing="pink",
        bars=[("red", "M24 64C34 60 44 60 54 62")],
        tail=("plain", "pink"),
        beak=("bent", "cream"),
        dark_eye=False,
        front=g(
            path("M88 54L93 61L90 62Z", "ink") + path("M68 60L74 60L76 82L71 88L66 82Z", "blue"), line(2.5)
        ),
    ),
    dict(  # 5: the puffin with a clipboard
        body="ink",
        marks=[("ellipse", (66, 46, 16, 14), "cream"), ("ellipse", (58, 80, 22, 13), "cream")],
        wing="ink",
        bars=[],
        tail=("short", "ink"),
        beak=("puffin", "orange"),
        dark_eye=False,
        front=stroke_only("M84 40Q86 50 84 60", "yellow", 3)
        + g(rect(60, 56, 26, 32, "brown", 3, 'transform="rotate(8 73 72)"'), line(2.5))
        + g(rect(63, 60, 20, 24, "cream", 2, 'transform="rotate(8 73 72)"'), 'stroke="none"')
        + stroke_only("M66 68L80 70M66 74L78 76M65 80L76 82", "grey", 2.5)
        + g(rect(68, 53, 10, 6, "grey", 2), line(2)),
    ),
    dict(  # 6: the pigeon in a bowler hat with a monocle
        body="grey",
        marks=[
            ("ellipse", (70, 62, 16, 12), "forest", 0.45),
            ("ellipse", (72, 70, 14, 8), "plum", 0.35),
            mark("belly", "cream"),
        ],
        wing="grey",
        bars=[("ink", "M24 64C34 60 44 60 54 62"), ("ink", "M30 70C38 67 46 66 52 68")],
        tail=("plain", "grey"),
        beak=("small", "grey"),
        dark_eye=False,
        front=g(path("M36 32Q38 8 58 8Q76 8 76 32Z", "ink") + rect(30, 28, 52, 7, "ink", 3.5), line(2))
        + rect(38, 24, 36, 5, "red")
        + ring(65, 46, 8, "yellow", 3)
        + stroke_only("M65 54Q66 66 60 72", "yellow", 1.5),
    ),
    dict(  # 7: the peacock with a medal
        body="blue",
        marks=[("ellipse", (30, 44, 24, 24), "forest", 0.6), mark("belly", "sky")],
        wing="forest",
        bars=[],
        tail=("short", "forest"),
        beak=("small", "grey"),
        dark_eye=False,
        behind=[
            path("M30 80Q-4 60 4 20Q24 34 40 60Z", "green"),
            circle(14, 38, 5, "plum"),
            circle(22, 56, 5, "plum"),
            stroke_only("M58 30L54 10M62 30L64 8M66 32L74 12", "blue", 2.5),
            circle(54, 9, 4, "sky"),
            circle(64, 7, 4, "sky"),
            circle(74, 11, 4, "sky"),
        ],
        front=stroke_only("M60 58L68 72L76 58", "red", 3) + g(circle(68, 76, 6, "yellow"), line(2.5)),
    ),
]


def manager(i):
    k = MANAGERS[i]
    # The bird a little smaller than a pupil, on a cloud along the bottom edge.
    bird = g(body_svg(k) + face_svg(k, True), 'transform="translate(10 0) scale(0.8)"')
    puffs = ((28, 92, 9), (44, 88, 11), (60, 88, 11), (75, 92, 9), (50, 94, 6))
    cloud = g("".join(circle(x, y, r, "cream") for x, y, r in puffs), line(5)) + g(
        "".join(circle(x, y, r, "cream") for x, y, r in puffs), 'stroke="none"'
    )
    return bird + cloud


def write_all(out):
    for i in range(len(MANAGERS)):
        yield f"managers/stage_{i}.svg", svg(100, 100, manager(i))
