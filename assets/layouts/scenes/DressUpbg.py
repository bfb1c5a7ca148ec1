"""The dress-up's room: the nursery with the window and its curtains, and the
mirror on the wall in which the room figures ("Char1" the boy, "Char2" the
girl) show the baby from the hips up, mirrored. Animation "curtain": the curtains sway
(the game loops it)."""
from assetgen.layout import Layout, Timeline, include, node, sprite

from _dressup import MIRROR, MIRROR_SCALE

CURTAIN_TOP = 528
CURTAINS = (("curtainL", 566), ("curtainR", 684))


def build():
    root = node("DressUpbg", w=960, h=640, children=[
        sprite("room", "DressUp/room.png", x=480, y=320),
        *[sprite(name, f"DressUp/{name}.png", x=x, y=CURTAIN_TOP, ay=1) for name, x in CURTAINS],
        node("Char1", x=MIRROR[0], y=MIRROR[1], sx=-MIRROR_SCALE, sy=MIRROR_SCALE, children=include("scenes/DressUpBg1.csb")),
        node("Char2", x=MIRROR[0], y=MIRROR[1], sx=-MIRROR_SCALE, sy=MIRROR_SCALE, visible=False,
             children=include("scenes/DressUpBg2.csb")),
        sprite("mirrorShelf", "DressUp/mirrorShelf.png", x=MIRROR[0], y=MIRROR[1] - 8),
    ])
    tl = Timeline(fps=60)
    sway = tl.animation("curtain", length=240)
    sway.swing("curtainL", [0, 3, -1.5, 2, 0])
    sway.swing("curtainR", [0, -2, 2, -3, 0])
    sway.track("curtainL", "scale", [(0, [1, 1], "inOut"), (120, [0.93, 1], "inOut"), (240, [1, 1])])
    sway.track("curtainR", "scale", [(0, [1, 1], "inOut"), (120, [0.95, 1], "inOut"), (240, [1, 1])])
    return Layout(root, tl)
