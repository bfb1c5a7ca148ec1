"""The splash: a sleeping baby rocking in its cradle under the night sky,
the game's name dropping in and a loading bar that fills in the 2.1 s the
splash lasts ("loadingAni")."""
from assetgen.layout import Layout, Timeline, node, sprite

LOGO = (480, 520)
FRAMES = 126  # 2.1 s at 60 fps


def build():
    root = node("loadingSc", w=960, h=640, children=[
        sprite("bg", "splash/bg.png", x=480, y=320),
        sprite("cradle", "splash/cradle.png", x=480, y=170, ax=0.5, ay=0.05),
        sprite("logo", "splash/logo.png", x=LOGO[0], y=LOGO[1]),
        sprite("barBack", "splash/barBack.png", x=480, y=110, children=[
            sprite("barFill", "splash/barFill.png", x=12, y=24, ax=0, ay=0.5, sx=0)]),
        sprite("loading", "splash/loading.png", x=480, y=60),
    ])
    tl = Timeline(fps=60)
    a = tl.animation("loadingAni", length=FRAMES)
    a.drops_in("logo", to=LOGO, height=300)
    a.swing("cradle", [0, 7, -7, 7, -7, 0])
    a.track("barBack/barFill", "scale", [(0, [0, 1], "inOut"), (120, [1, 1])])
    a.pulse("loading", amount=0.08, times=2)
    return Layout(root, tl)
