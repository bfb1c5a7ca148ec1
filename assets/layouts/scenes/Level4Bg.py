"""The meal's kitchen wall, whose curtains sway gently ("curtain", looped
from the start)."""
from assetgen.layout import Layout, Timeline, node, sprite

CURTAIN_TOP = 568


def build():
    root = node("Level4Bg", w=960, h=640, children=[
        sprite("room", "feeding/kitchen.png", x=480, y=320),
        sprite("curtainL", "feeding/curtainL.png", x=85, y=CURTAIN_TOP, ax=0.5, ay=1),
        sprite("curtainR", "feeding/curtainR.png", x=275, y=CURTAIN_TOP, ax=0.5, ay=1),
    ])
    tl = Timeline(fps=30)
    sway = tl.animation("curtain", length=150)
    sway.swing("curtainL", [0, 3, 0, -2, 0])
    sway.swing("curtainR", [0, -2, 0, 3, 0])
    return Layout(root, tl)
