"""The missions and booster windows: the missions button, the window's card while a mission runs,
the reward bar in its two states, the chest (shut and open), the all-done trophy, the
mission's green bar and the booster window's lighter bar."""

from .svg import circle, g, line, path, rect, ring, stroke_only, svg
from .world import coin, star

STRETCH = ' preserveAspectRatio="none"'


def stretchy(w, h, body):
    return svg(w, h, body).replace("<svg ", "<svg" + STRETCH + " ", 1)


def missions_button():
    # 100x100: a round plum badge with a ticked list, the HUD's way into the missions.
    sheet = g(rect(28, 20, 44, 58, "cream", 8), line(4))
    ticks = stroke_only("M36 36L40 40L47 32M36 52L40 56L47 48", "green", 5) + stroke_only(
        "M53 36H64M53 52H64M36 67H64", "ink", 4, 'stroke-opacity="0.55"'
    )
    return g(circle(50, 50, 44, "plum"), line(5)) + ring(50, 50, 37, "cream", 3, 'stroke-opacity="0.35"') + sheet + ticks


def running_panel():
    # 640x880: the window's card while a mission runs; the title band turns sky blue.
    band = "M6 46Q6 6 46 6H594Q634 6 634 46V120H6Z"
    return (
        g(rect(6, 6, 628, 868, "cream", 40), line(6))
        + g(path(band, "blue") + path(band, "ink", 'fill-opacity="0.35" stroke="none"'), line(6))
        + rect(30, 150, 580, 700, "sky", 26, 'fill-opacity="0.18"')
        + stroke_only("M60 30H300", "cream", 10, 'stroke-opacity="0.35"')
    )


def reward_bar(done):
    # 600x150: the plate under the progress; golden once the goal is reached.
    face, lip = ("yellow", "orange") if done else ("sand", "brown")
    return g(rect(5, 14, 590, 130, lip, 34) + rect(5, 5, 590, 124, face, 34), line(5)) + stroke_only(
        "M40 22H300", "cream", 8, 'stroke-opacity="0.6"'
    )


def chest(open_):
    # 300x260: a wooden chest with brass bands; open, a heap of coins shows under the raised lid.
    body = g(rect(30, 120, 240, 120, "brown", 18), line(6)) + g(
        rect(30, 150, 240, 22, "sand", 4) + rect(132, 140, 36, 46, "yellow", 8), line(4)
    )
    if not open_:
        lid = g(path("M30 126V92Q30 52 150 52Q270 52 270 92V126Z", "brown"), line(6)) + g(
            rect(30, 100, 240, 18, "sand", 4), line(4)
        )
        return body + lid
    lid = g(path("M44 96L20 28Q90 0 170 6L184 74Z", "brown"), line(6)) + g(
        path("M34 60L172 40L176 56L38 76Z", "sand"), line(4)
    )
    coins = g(coin(100, 116, 26) + coin(150, 104, 30) + coin(204, 118, 24), "")
    sparkle = g(star(236, 60, 18, "cream") + star(70, 80, 12, "cream"), line(2))
    return lid + coins + body + sparkle


def trophy():
    # 200x200: every mission done.
    cup = path("M50 30H150V70Q150 128 100 132Q50 128 50 70Z", "yellow")
    handles = stroke_only("M52 46Q18 46 24 76Q30 100 60 100M148 46Q182 46 176 76Q170 100 140 100", "orange", 10)
    stand = rect(86, 130, 28, 28, "orange", 4) + rect(58, 156, 84, 22, "brown", 8)
    return handles + g(cup + stand, line(6)) + g(star(100, 74, 22, "cream"), line(2))


def bar_possible():
    # 400x40: the booster window's second fill, where one more portion would take the bar.
    return rect(6, 6, 388, 28, "cream", 14, 'fill-opacity="0.55"') + stroke_only(
        "M24 13H300", "yellow", 5, 'stroke-opacity="0.5"'
    )


def bar_fill_green():
    # 400x40: the mission's progress, green so it reads on the golden bar of a finished mission.
    return rect(6, 6, 388, 28, "green", 14) + stroke_only("M24 13H300", "cream", 5, 'stroke-opacity="0.6"')


def write_all(out):
    yield "ui/missions/button.svg", svg(100, 100, missions_button())
    yield "ui/missions/panel_running.svg", stretchy(640, 880, running_panel())
    yield "ui/missions/reward_bar.svg", stretchy(600, 150, reward_bar(False))
    yield "ui/missions/reward_bar_done.svg", stretchy(600, 150, reward_bar(True))
    yield "ui/missions/chest.svg", svg(300, 260, chest(False))
    yield "ui/missions/chest_open.svg", svg(300, 260, chest(True))
    yield "ui/missions/trophy.svg", svg(200, 200, trophy())
    yield "ui/missions/bar_possible.svg", stretchy(400, 40, bar_possible())
    yield "ui/missions/bar_fill.svg", stretchy(400, 40, bar_fill_green())
