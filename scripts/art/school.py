"""The flying school's pilot: a swallow in a leather flying cap with goggles and a scarf, standing on a
patch of grass beside the launch pad."""

from .birds import body_svg, face_svg, mark
from .svg import circle, ellipse, g, line, path, ring, stroke_only, svg

PILOT = dict(
    body="blue",
    marks=[("ellipse", (66, 60, 14, 10), "red", 0.5), mark("belly", "cream")],
    wing="blue",
    bars=[("ink", "M26 64C34 60 42 60 50 62")],
    tail=("plain", "blue"),
    beak=("small", "grey"),
    dark_eye=False,
    behind=[path("M30 66Q10 70 6 86Q20 80 34 76Z", "red")],
    front=g(path("M38 34Q40 12 60 12Q78 12 80 34Q70 28 58 28Q46 28 38 34Z", "brown"), line(2.5))
    + g(ellipse(40, 36, 5, 8, "brown"), line(2))
    + ring(58, 30, 6, "yellow", 3)
    + ring(72, 30, 6, "yellow", 3)
    + g(circle(58, 30, 4, "sky", 'fill-opacity="0.6"') + circle(72, 30, 4, "sky", 'fill-opacity="0.6"'), 'stroke="none"')
    + stroke_only("M64 30L66 30", "yellow", 2.5)
    + g(path("M52 66Q64 74 78 66L80 72Q64 80 50 72Z", "red"), line(2)),
)


def pilot():
    bird = g(body_svg(PILOT) + face_svg(PILOT, True), 'transform="translate(10 2) scale(0.8)"')
    grass = g(ellipse(50, 94, 34, 6, "green"), line(4)) + g(ellipse(50, 94, 34, 6, "green"), 'stroke="none"')
    return grass + bird


def write_all(out):
    yield "managers/pilot.svg", svg(100, 100, pilot())
