"""The main menu's title: the board drops in ("tittleIn"), shines with
twinkling sparkles ("blink") and wiggles when tapped ("touchani"). The
title node keeps a fixed box for the tap; only its children move."""
from assetgen.layout import Layout, Timeline, node, sprite

W, H = 440, 150
REST = (W / 2, H / 2)
SPARKS = {"spark0": (28, 128), "spark1": (414, 26), "spark2": (398, 136)}


def tree(name, **fields):
    return node(name, w=W, h=H, children=[
        sprite("titleBoard", "mainMenu/title.png", x=REST[0], y=REST[1]),
        *[sprite(n, "mainMenu/sparkle.png", x=x, y=y, opacity=0) for n, (x, y) in SPARKS.items()],
    ], **fields)


def build():
    tl = Timeline(fps=60)
    tl.animation("tittleIn", length=50).drops_in("titleBoard", to=REST, height=440)
    blink = tl.animation("blink", length=120)
    blink.breathing("titleBoard", amount=0.03)
    for i, n in enumerate(SPARKS):
        at = i * 30
        blink.track(n, "opacity", [(at, 0, "inOut"), (at + 20, 255, "inOut"), (at + 40, 0)])
        blink.track(n, "scale", [(at, 0.5, "inOut"), (at + 20, 1.2, "inOut"), (at + 40, 0.5)])
    touch = tl.animation("touchani", length=40)
    touch.swing("titleBoard", [0, -7, 7, -4, 4, 0])
    touch.pulse("titleBoard", amount=0.1)
    return Layout(tree("Maintitle"), tl)
