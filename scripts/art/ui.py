"""Interface pieces: currencies, the lock, buttons, the manager's booster and sign, a window panel."""

from .svg import circle, g, line, path, rect, ring, stroke_only, svg
from .world import coin, lock, star

# Buttons and panels stretch to whatever size the level gives them.
STRETCH = ' preserveAspectRatio="none"'


def stretchy(w, h, body):
    return svg(w, h, body).replace("<svg ", "<svg" + STRETCH + " ", 1)


def diamond():
    return g(
        path("M26 20H74L94 42L50 92L6 42Z", "sky")
        + path("M6 42H94L50 92Z", "blue", 'fill-opacity="0.55"')
        + '<path d="M26 20L38 42L50 20L62 42L74 20" fill="none"/>',
        line(4),
    ) + path("M30 26L20 38H34Z", "cream", 'fill-opacity="0.8"')


def bolt():
    return (
        g(path("M60 4L16 58H46L36 96L84 38H54Z", "yellow"), line(5))
        + path("M58 14L28 52H40Z", "cream", 'fill-opacity="0.75"')
        + stroke_only("M54 44L48 78", "orange", 5, 'stroke-opacity="0.7"')
    )


def button(face="green", lip="forest"):
    # 240x90: a face with its darker lip; the label is laid over it by the game.
    return g(rect(5, 12, 230, 74, lip, 24) + rect(5, 5, 230, 68, face, 24), line(4)) + stroke_only(
        "M30 18H150", "cream", 6, 'stroke-opacity="0.6"'
    )


def ad_button():
    # The face is deepened with ink so the cream counter on it reads (over 4.5:1).
    return g(rect(5, 12, 230, 74, "blue", 24) + rect(5, 5, 230, 68, "plum", 24), line(4)) + g(
        rect(5, 5, 230, 68, "ink", 24, 'fill-opacity="0.5"')
    ) + stroke_only("M30 18H150", "cream", 6, 'stroke-opacity="0.45"')


def ad_icon():
    # A small screen with a play mark: "watch a video".
    return g(rect(8, 18, 84, 64, "sky", 14) + path("M40 34L68 50L40 66Z", "cream"), line(5)) + stroke_only(
        "M18 30H40", "cream", 4, 'stroke-opacity="0.7"'
    )


def arrow():
    # The upgrade arrow.
    return g(path("M50 6L92 50H66V94H34V50H8Z", "green"), line(5)) + stroke_only(
        "M44 20L26 44", "cream", 5, 'stroke-opacity="0.7"'
    )


def booster(active):
    # A round button with a rocket; lit up and sparkling while the boost runs.
    face = "yellow" if active else "orange"
    rocket = (
        path("M50 14Q70 30 66 62H34Q30 30 50 14Z", "cream")
        + circle(50, 40, 7, "sky")
        + path("M34 52L22 68L36 66Z", "red")
        + path("M66 52L78 68L64 66Z", "red")
        + path("M40 64L50 84L60 64Z", "orange" if active else "yellow")
    )
    parts = g(circle(50, 50, 44, face), line(5)) + g(rocket, line(3))
    if active:
        parts = ring(50, 50, 48, "cream", 3, 'stroke-dasharray="6 6"') + parts
        parts += g(star(16, 18, 8, "cream") + star(86, 22, 6, "cream") + star(84, 84, 7, "cream"), line(1.5))
    return parts


def cooldown():
    # An hourglass in a grey badge: the boost is resting.
    glass = path("M32 20H68V26Q68 40 54 50Q68 60 68 74V80H32V74Q32 60 46 50Q32 40 32 26Z", "sky")
    sand = path("M38 74Q40 64 50 60Q60 64 62 74Z", "sand") + path(
        "M40 30H60Q58 38 50 44Q42 38 40 30Z", "sand"
    )
    frame = rect(26, 14, 48, 8, "brown", 3) + rect(26, 78, 48, 8, "brown", 3)
    return g(circle(50, 50, 44, "grey"), line(5)) + g(glass + sand + frame, line(3))


def hire_sign():
    # 140x55: a wooden plank on two ropes; the label goes over it.
    return (
        stroke_only("M26 2V12M114 2V12", "brown", 3)
        + g(rect(4, 10, 132, 42, "sand", 10), line(4))
        + stroke_only("M16 24H124M16 38H124", "brown", 2.5, 'stroke-opacity="0.35"')
        + g(circle(16, 20, 3.5, "grey") + circle(124, 20, 3.5, "grey"), line(1.5))
    )


def panel():
    # 640x880: a window's card with its title band.
    return (
        g(rect(6, 6, 628, 868, "cream", 40), line(6))
        + g(path("M6 46Q6 6 46 6H594Q634 6 634 46V120H6Z", "plum"), line(6))
        + rect(30, 150, 580, 700, "sand", 26, 'fill-opacity="0.35"')
        + stroke_only("M60 30H300", "cream", 10, 'stroke-opacity="0.45"')
    )


def write_all(out):
    yield "ui/coin.svg", svg(100, 100, coin(50, 50, 44))
    yield "ui/diamond.svg", svg(100, 100, diamond())
    yield "ui/bolt.svg", svg(100, 100, bolt())
    yield "ui/lock.svg", svg(100, 100, lock(50, 54, 0.9))
    yield "ui/arrow.svg", svg(100, 100, arrow())
    yield "ui/ad_icon.svg", svg(100, 100, ad_icon())
    yield "ui/booster.svg", svg(100, 100, booster(False))
    yield "ui/booster_active.svg", svg(100, 100, booster(True))
    yield "ui/cooldown.svg", svg(100, 100, cooldown())
    yield "ui/hire_sign.svg", svg(140, 55, hire_sign())
    yield "ui/button.svg", stretchy(240, 90, button())
    yield "ui/button_disabled.svg", stretchy(240, 90, button("grey", "ink"))
    yield "ui/ad_button.svg", stretchy(240, 90, ad_button())
    yield "ui/panel.svg", stretchy(640, 880, panel())
