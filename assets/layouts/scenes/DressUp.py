"""The dress-up's scene: the room with the mirror ("Bg", DressUpbg.csb), the
two babies in front ("CharSelection", DressUpSelection.csb), the drop zone
"rect" over the baby in view, the category panel "mainGrid" with the boy's
buttons "btn1" to "btn5" and the girl's "btn6" to "btn10", the thumbnail
panel "grid" with its page buttons "up" and "down" (the game adds the
thumbnails), the switch buttons "select1" (to the girl) and "select2" (back
to the boy), the hint hands "handP0" to "handP9" pointing at the put-on
points, and the floating item "selecItem".

Animations: "gridIn" slides the panel, its buttons and the switch in from
the right (frame 0 has them outside the screen); "blink" (looped) closes
the babies' eyes for a moment, front and mirror."""
from assetgen.layout import Layout, Timeline, include, node, sprite

from _dressup import FRONT

PANEL_X = 905
BUTTON_Y = (490, 395, 300, 205, 110)
SWITCH = (PANEL_X, 592)
GRID = (790, 330)
SLIDE = 200            # how far right of its place the panel waits
# Where each category's item goes on the baby in view (the hint hands'
# fingertips): shirt, trousers, hair, cap, shoes; dress, hair, hair pin,
# glasses, shoes.
PUT_ON = [(FRONT[0], FRONT[1] + 62), (FRONT[0], FRONT[1] - 36), (FRONT[0], FRONT[1] + 222), (FRONT[0], FRONT[1] + 262),
          (FRONT[0] - 22, FRONT[1] - 118),
          (FRONT[0], FRONT[1] + 40), (FRONT[0], FRONT[1] + 222), (FRONT[0] + 40, FRONT[1] + 238),
          (FRONT[0], FRONT[1] + 180), (FRONT[0] - 22, FRONT[1] - 118)]
EYES = {"CharSelection/Char1": "centerBone/bodyBone/faceBone/eyes", "Bg/Char1": "centerBone/bodyBone/faceBone/eyes",
        "CharSelection/Char2": "centerBone/bodyBone/faceBone/closeEyeBone/eyes",
        "Bg/Char2": "centerBone/bodyBone/faceBone/closeEyeBone/eyes"}


def build():
    buttons = []
    for c in range(10):
        buttons.append(sprite(f"btn{c + 1}", f"DressUp/buttons/{c}.png", x=PANEL_X, y=BUTTON_Y[c % 5], visible=c < 5))
    root = node("DressUp", w=960, h=640, children=[
        node("Bg", children=include("scenes/DressUpbg.csb")),
        node("CharSelection", children=include("scenes/DressUpSelection.csb")),
        node("rect", x=FRONT[0], y=FRONT[1] + 55, w=250, h=420, ax=0.5, ay=0.5),
        sprite("mainGrid", "DressUp/mainGrid.png", x=PANEL_X, y=300),
        *buttons,
        sprite("grid", "DressUp/grid.png", x=GRID[0], y=GRID[1], visible=False, children=[
            sprite("up", "DressUp/up.png", x=57.5, y=345),
            sprite("down", "DressUp/down.png", x=57.5, y=24)]),
        sprite("select1", "DressUp/select1.png", x=SWITCH[0], y=SWITCH[1]),
        sprite("select2", "DressUp/select2.png", x=SWITCH[0], y=SWITCH[1], visible=False),
        *[sprite(f"handP{c}", "DressUp/hintHand.png", x=x, y=y, ay=0, visible=False) for c, (x, y) in enumerate(PUT_ON)],
        sprite("selecItem", "DressUp/item_0/small/1.png", x=820, y=300, visible=False, z=1),
    ])

    tl = Timeline(fps=60)
    slide = tl.animation("gridIn", length=50)
    panel = [("mainGrid", (PANEL_X, 300)), ("select1", SWITCH), ("select2", SWITCH)]
    panel += [(f"btn{c + 1}", (PANEL_X, BUTTON_Y[c % 5])) for c in range(10)]
    for i, (name, (x, y)) in enumerate(panel):
        delay = 0 if i < 3 else 4 + 3 * (i % 5)
        slide.track(name, "position", [(0, [x + SLIDE, y], "inOut"), (delay, [x + SLIDE, y], "inOut"),
                                       (delay + 30, [x, y])])
    blink = tl.animation("blink", length=210)
    for figure, path in EYES.items():
        closed = "DressUp/body/girlEyesClosed.png" if "Char2" in figure else "DressUp/body/eyesClosed.png"
        opened = closed.replace("Closed", "Open")
        blink.texture(f"{figure}/{path}", opened, at=0).texture(f"{figure}/{path}", closed, at=180)
        blink.texture(f"{figure}/{path}", opened, at=190)
    return Layout(root, tl)
