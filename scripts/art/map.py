"""The map overlay: its backdrop, the location tiles, the construction site and the map button."""

from .svg import circle, g, line, path, rect, ring, stroke_only, svg
from .world import star

STRETCH = ' preserveAspectRatio="none"'


def stretchy(w, h, body):
    return svg(w, h, body).replace("<svg ", "<svg" + STRETCH + " ", 1)


def background():
    # 1440x3200, drawn 14.4 x 32 around the map camera: fields and a dotted trail that winds from the
    # bottom tile to the top one. Outlines stay faint, like every backdrop.
    faint = 'stroke="#4a3a5c" stroke-opacity="0.3" stroke-width="6" stroke-linejoin="round"'
    body = rect(0, 0, 1440, 3200, "sky")
    body += g(path("M0 700Q360 560 720 660T1440 620V3200H0Z", "green"), faint)
    body += g(path("M0 1500Q420 1380 820 1480T1440 1440V3200H0Z", "forest", 'fill-opacity="0.35"'), faint)
    body += g(path("M0 2300Q480 2200 900 2290T1440 2260V3200H0Z", "green", 'fill-opacity="0.6"'), faint)
    trail = "M980 2700C1300 2400 240 2250 560 1900S1260 1500 900 1120S300 700 520 520"
    body += stroke_only(trail, "sand", 46, 'stroke-opacity="0.9"')
    body += stroke_only(trail, "cream", 10, 'stroke-dasharray="2 40" stroke-opacity="0.9"')
    for x, y, r in ((180, 380, 60), (1250, 260, 80), (300, 1250, 50), (1180, 2050, 70), (200, 2950, 60)):
        body += g(circle(x, y, r, "cream") + circle(x + r, y + 10, r * 0.8, "cream"), faint)
    for x, y in ((120, 1000), (1320, 1750), (160, 2500), (1300, 2900)):
        body += g(circle(x, y, 46, "forest") + rect(x - 8, y + 30, 16, 40, "brown"), faint)
    for x, y in ((420, 1700), (1050, 2520), (640, 900)):
        body += circle(x, y, 10, "pink") + circle(x + 24, y + 14, 9, "yellow")
    return body


def tile():
    # 1240x560, drawn 12.4 x 5.6: a card with a plum band for the school's name.
    return (
        g(rect(6, 6, 1228, 548, "cream", 44), line(6))
        + g(path("M6 50Q6 6 50 6H1190Q1234 6 1234 50V110H6Z", "plum"), line(6))
        + stroke_only("M50 30H420", "cream", 10, 'stroke-opacity="0.45"')
    )


def stroke_frame():
    # 1280x600, drawn 12.8 x 6.0 round the tile of the loaded location: a yellow frame, hollow.
    frame = '<rect x="12" y="12" width="1256" height="576" rx="54" fill="none" stroke="#ffd23f" stroke-width="20"/>'
    edge = '<rect x="24" y="24" width="1232" height="552" rx="46" fill="none" stroke="#4a3a5c" stroke-width="4"/>'
    return frame + edge


def construction():
    # 300x260, drawn 3.0 x 2.6 from its bottom centre: a fenced plot with a crane and cones.
    crane = (
        rect(206, 40, 16, 190, "yellow")
        + rect(100, 40, 170, 14, "yellow")
        + stroke_only("M110 54V120", "ink", 3)
        + rect(98, 120, 24, 18, "grey", 3)
    )
    fence = "".join(rect(20 + i * 44, 170, 14, 80, "sand", 3) for i in range(7))
    rails = rect(14, 186, 290, 12, "brown", 4) + rect(14, 222, 290, 12, "brown", 4)
    cones = path("M48 250L62 208L76 250Z", "orange") + path("M250 250L264 208L278 250Z", "orange")
    stripes = stroke_only("M55 230H69M257 230H271", "cream", 6)
    ground = rect(4, 244, 292, 14, "brown", 6)
    return g(ground + crane + fence + rails + cones, line(4)) + stripes


def bar():
    # 280x80, drawn 2.8 x 0.8: the plank that holds a location's earnings while away.
    return g(rect(4, 6, 272, 68, "ink", 30, 'fill-opacity="0.55"'), line(4)) + stroke_only(
        "M30 20H130", "cream", 5, 'stroke-opacity="0.35"'
    )


def folded_map(face, fold, marks=True):
    # The map button's icon: a folded paper map on a round badge.
    sheet = path("M18 28L38 20L62 28L82 20V72L62 80L38 72L18 80Z", face)
    folds = path("M38 20V72L18 80V28Z", fold, 'fill-opacity="0.6"') + path("M62 28V80L82 72V20Z", fold, 'fill-opacity="0.6"')
    body = g(circle(50, 50, 46, "plum"), line(5)) + g(sheet + folds, line(3))
    if marks:
        body += stroke_only("M26 62Q40 40 54 52T74 36", "red", 3.5, 'stroke-dasharray="4 5"')
        body += g(star(74, 34, 6, "yellow"), line(1.5))
    return body


def close_map():
    # Open map: the same badge with a house (back to the school).
    house = path("M30 52L50 32L70 52V74H30Z", "cream") + path("M26 54L50 28L74 54", "red") + rect(44, 58, 12, 16, "brown", 2)
    return g(circle(50, 50, 46, "plum"), line(5)) + g(house, line(3))


def write_all(out):
    yield "map/background.svg", svg(1440, 3200, background())
    yield "map/tile.svg", stretchy(1240, 560, tile())
    yield "map/stroke.svg", stretchy(1280, 600, stroke_frame())
    yield "map/construction.svg", svg(300, 260, construction())
    yield "map/bar.svg", stretchy(280, 80, bar())
    yield "ui/map_button.svg", svg(100, 100, folded_map("cream", "sand"))
    yield "ui/map_button_close.svg", svg(100, 100, close_map())
    yield "ui/map_button_locked.svg", svg(100, 100, folded_map("grey", "ink", marks=False).replace('fill="#9b5de5"', 'fill="#9aa5b8"'))
