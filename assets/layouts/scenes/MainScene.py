"""The main menu: the family in front of its house, two birds, the sun and
clouds, the title, the play button and the corner buttons. The menu code
drives the title, the buttons, the family and the birds with their own
files' timelines; this file's own timeline ("blink", looping) brings the
privacy button on screen, which the code hides, and keeps the sky alive."""
from assetgen.layout import Layout, Timeline, include, node, sprite

FAMILY = [  # (name, file, x): standing on the lawn
    ("Char2", "scenes/MainChar2.csb", 150),
    ("Char1", "scenes/MainChar1.csb", 282),
    ("Char3", "scenes/MainChar3.csb", 398),
    ("Char4", "scenes/MainChar4.csb", 536),
]
FEET_Y = 92
FAMILY_SCALE = 0.86
CLOUDS = {"cloud0": (250, 590, 0.9), "cloud1": (700, 600, 0.7), "cloud2": (905, 455, 0.55)}


def build():
    root = node("MainScene", w=960, h=640, children=[
        sprite("bg", "mainMenu/bg.png", x=480, y=320),
        sprite("sun", "mainMenu/sun.png", x=770, y=470, scale=0.85),
        *[sprite(n, "mainMenu/cloud.png", x=x, y=y, scale=s) for n, (x, y, s) in CLOUDS.items()],
        node("bird0", x=-70, y=420, children=include("scenes/birdFly_0.csb")),
        node("bird1", x=1040, y=605, sx=-1, children=include("scenes/birdFly_1.csb")),
        node("title", x=480, y=535, w=440, h=150, ax=0.5, ay=0.5, children=include("scenes/Maintitle.csb")),
        *[node(name, x=x, y=FEET_Y, scale=FAMILY_SCALE, children=include(file)) for name, file, x in FAMILY],
        node("play", x=770, y=262, w=200, h=200, ax=0.5, ay=0.5, children=include("scenes/MainplayBtn.csb")),
        sprite("moreApps", "mainMenu/moreApps.png", x=75, y=570),
        sprite("rateUs", "mainMenu/rateUs.png", x=885, y=570),
        sprite("privacybtn", "mainMenu/privacy.png", x=790, y=40),
    ])

    tl = Timeline(fps=60)
    blink = tl.animation("blink", length=120)
    blink.show("privacybtn", at=0)
    blink.breathing("privacybtn", amount=0.07)
    blink.swing("sun", [0, 8, 0, -8, 0])
    for i, (n, (x, y, s)) in enumerate(CLOUDS.items()):
        drift = 10 if i % 2 == 0 else -10
        blink.track(n, "position", [(0, [x, y], "inOut"), (60, [x + drift, y], "inOut"), (120, [x, y])])
    return Layout(root, tl)
