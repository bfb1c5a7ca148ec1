"""The playground's backdrop: the sky, the sun, the fence and the grass,
and three clouds that "clouds" drifts to the left for ever: each cloud
goes off the left edge, comes back in from the right and is where it
started when the animation loops."""
from assetgen.layout import Layout, Timeline, node, sprite

LOOP = 1800            # 30 s at 60 frames a second
LEFT, RIGHT = -160, 1120
CLOUDS = (("cloud1", 160, 560, 0.8), ("cloud2", 520, 600, 0.6), ("cloud3", 860, 520, 0.7))


def build():
    root = node("Level3Bg", children=[
        sprite("sky", "play/playground.png", x=480, y=320),
        sprite("sun", "mainMenu/sun.png", x=560, y=560, scale=0.75),
        *[sprite(name, "mainMenu/cloud.png", x=x, y=y, scale=s) for name, x, y, s in CLOUDS],
    ])
    tl = Timeline(fps=60)
    drift = tl.animation("clouds", length=LOOP)
    span = RIGHT - LEFT
    for name, x, y, _ in CLOUDS:
        out = round((x - LEFT) / span * LOOP)          # the frame it leaves on the left
        drift.track(name, "position", [(0, [x, y]), (out, [LEFT, y], "hold"), (out + 1, [RIGHT, y]), (LOOP, [x, y])])
    return Layout(root, tl)


