"""The room cleaning's background: the playroom's wall, window and floor, a
side table with a vase, and the two curtains that sway in "curtain"."""
from assetgen.layout import Layout, Timeline, node, sprite

CURTAIN_Y = 490


def build():
    root = node("Level2Bg", w=960, h=640, children=[
        sprite("room", "cleaning/room.png", x=480, y=320),
        sprite("curtainL", "cleaning/curtain.png", x=428, y=605, ax=0.5, ay=1),
        sprite("curtainR", "cleaning/curtain.png", x=692, y=605, ax=0.5, ay=1, sx=-1),
        sprite("table", "cleaning/table.png", x=215, y=270),
        sprite("vase", "cleaning/vase.png", x=270, y=382),
    ])
    tl = Timeline(fps=60)
    sway = tl.animation("curtain", length=240)
    sway.swing("curtainL", [0, 3, -1.5, 2, 0])
    sway.swing("curtainR", [0, -2, 1.5, -3, 0])
    return Layout(root, tl)
