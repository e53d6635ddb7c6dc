"""Palette and small helpers shared by every drawing: one look for the whole game."""

# The game's palette. Every drawing picks from these (opacity may soften them);
# assets/README.md lists the same table.
P = {
    "ink": "#4a3a5c",  # outlines, eyes, dark marks
    "cream": "#fff6e3",  # bellies, eggs, highlights, panels
    "yellow": "#ffd23f",  # coins, sun, bus
    "orange": "#ff9f40",  # beaks, feet, robin breast
    "red": "#e8504a",  # warnings, bullfinch, awnings
    "pink": "#ff8fab",  # cheeks, blossoms, dusk
    "plum": "#9b5de5",  # the game's own colour: roofs, airship, hats
    "sky": "#5cc8ff",  # sky, windows, water
    "blue": "#3a7bd5",  # kingfisher, swallow, deep water
    "green": "#7ccf5b",  # grass, leaves, buttons
    "forest": "#3f9a4a",  # shade of leaves and grass
    "brown": "#a8744f",  # wood, nests, sparrow
    "sand": "#f2c57c",  # soil, desks, light feathers
    "grey": "#9aa5b8",  # stone, metal, smoke
}

INK = P["ink"]


def num(v):
    """Short number text: 12, 12.5, never 12.000."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def svg(w, h, body, x=0, y=0):
    """A whole file: fixed viewBox, pixel size equal to the box (100 = one world unit)."""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{num(x)} {num(y)} {num(w)} {num(h)}" '
        f'width="{num(w)}" height="{num(h)}">{body}</svg>\n'
    )


def line(sw=3):
    """Group attributes for the soft ink outline."""
    return f'stroke="{INK}" stroke-width="{num(sw)}" stroke-linejoin="round" ' f'stroke-linecap="round"'


def g(body, attrs=""):
    return f"<g {attrs}>{body}</g>" if attrs else f"<g>{body}</g>"


def c(name):
    return P[name]


def fill(name, opacity=None):
    s = f'fill="{P[name]}"'
    if opacity is not None:
        s += f' fill-opacity="{num(opacity)}"'
    return s


def path(d, colour, extra=""):
    return f'<path d="{d}" {fill(colour)}{(" " + extra) if extra else ""}/>'


def ellipse(cx, cy, rx, ry, colour, extra=""):
    return (
        f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
        f'{fill(colour)}{(" " + extra) if extra else ""}/>'
    )


def circle(cx, cy, r, colour, extra=""):
    return (
        f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" {fill(colour)}'
        f'{(" " + extra) if extra else ""}/>'
    )


def rect(x, y, w, h, colour, rx=0, extra=""):
    r = f' rx="{num(rx)}"' if rx else ""
    return (
        f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{r} '
        f'{fill(colour)}{(" " + extra) if extra else ""}/>'
    )


def stroke_only(d, colour, sw, extra=""):
    """An open line drawn in a palette colour (no fill)."""
    return (
        f'<path d="{d}" fill="none" stroke="{P[colour]}" stroke-width="{num(sw)}" '
        f'stroke-linecap="round" stroke-linejoin="round"{(" " + extra) if extra else ""}/>'
    )


def outline_ellipse(cx, cy, rx, ry, sw=3):
    """The ink edge alone, laid over marks clipped to the same shape."""
    return f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" fill="none" {line(sw)}/>'


def outline_path(d, sw=3):
    return f'<path d="{d}" fill="none" {line(sw)}/>'


def ring(cx, cy, r, colour, width, extra=""):
    """A circle's line alone, in a palette colour."""
    return (
        f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="none" stroke="{P[colour]}" '
        f'stroke-width="{num(width)}"{(" " + extra) if extra else ""}/>'
    )
