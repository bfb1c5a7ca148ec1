"""The diaper change's scene: the nursery with the changing mat, the twins,
their mother behind the tool tray, the bin, the grid of six new diapers, the
rub bar and the hint layer.

The main timeline's frame axis is the order of play. Frame 20 is the room
with the light on (the first tap); frame 70 is the end of "binIn", the bin
in place with the dirty diaper on the baby (the grab of the dirty diaper).
Nodes the game moves, shows or fades itself ("tissue", the grid, the tick,
"girlSelect", the babies and the mother) have no tracks here, so playing an
animation never undoes what the child did; the nodes the animations do move
hold their values between animations, so a second pass (the girl's) finds
the bin, the tools and the cream as the first pass found them."""
from assetgen.layout import Layout, Timeline, include, node, sprite

from _diaper import BABY_HERE, CARE_ZONE, DIAPER_AT

OFF_RIGHT = 430       # the tool tray waits this far right of its place
OFF_DOWN = 260        # the bin waits this far below its place

MOTHER_HERE = (745, 113)
TRAY = (810, 190)
TISSUE_BOX = (712, 232)
POWDER = (815, 217)
CREAM = (892, 137)
DIAPER_BUTTON = (712, 132)
BIN_BACK = (545, 112)
BIN_FRONT = (545, 92)
BIN_LID = (467, 170)  # the hinge, at the lid's left end
NEW_DIAPER_HOME = (821, 137)
GIRL_SELECT_AWAY = (1040, 411.52)
LIGHT = (100, 560)
GRID = (715, 365)
TOOLS = [("toolTray", TRAY), ("tissueBox", TISSUE_BOX), ("powder", POWDER), ("careem", CREAM),
         ("diperBtn", DIAPER_BUTTON)]


def right(p, dx=OFF_RIGHT):
    return [p[0] + dx, p[1]]


def down(p, dy=OFF_DOWN):
    return [p[0], p[1] - dy]


def grid():
    cards = []
    for n in range(1, 7):
        col, row = (n - 1) % 3, (n - 1) // 3
        cards.append(sprite(f"selectDiper{n}", "diaper/card.png", x=80 + col * 130, y=206 - row * 126, children=[
            sprite("picture", f"diper/{n}.png", x=58, y=54, scale=0.62)]))
    return sprite("gridDiper", "diaper/gridPanel.png", x=GRID[0], y=GRID[1], visible=False, children=cards)


def build():
    root = node("Level1", w=960, h=640, children=[
        sprite("room", "diaper/room.png", x=480, y=320),
        node("Mummy", x=MOTHER_HERE[0], y=MOTHER_HERE[1], scale=1.3, children=include("scenes/Level1Mother.csb")),
        node("Baby1", x=BABY_HERE[0], y=BABY_HERE[1], children=include("scenes/Level1BabyBoy.csb")),
        node("Baby2", x=-BABY_HERE[0], y=BABY_HERE[1], children=include("scenes/Level1BabyGirl.csb")),
        # The bin: the dirty diaper falls between its back and its front.
        sprite("binBack", "diaper/binBack.png", x=BIN_BACK[0], y=down(BIN_BACK)[1]),
        sprite("itemDrop", "diaper/dirtyDiaper.png", x=DIAPER_AT[0], y=DIAPER_AT[1], visible=False),
        sprite("binFront", "diaper/binFront.png", x=BIN_FRONT[0], y=down(BIN_FRONT)[1]),
        sprite("binLid", "diaper/binLid.png", x=BIN_LID[0], y=down(BIN_LID)[1], ax=0.04, ay=0.3),
        # The tool tray, in front of the mother; it slides in with "btnIn".
        sprite("toolTray", "diaper/tray.png", x=right(TRAY)[0], y=TRAY[1]),
        sprite("tissueBox", "diaper/tissueBox.png", x=right(TISSUE_BOX)[0], y=TISSUE_BOX[1]),
        sprite("powder", "diaper/powder.png", x=right(POWDER)[0], y=POWDER[1]),
        sprite("careem", "diaper/cream.png", x=right(CREAM)[0], y=CREAM[1]),
        sprite("diperBtn", "diaper/diaperButton.png", x=right(DIAPER_BUTTON)[0], y=DIAPER_BUTTON[1]),
        sprite("powderCloud", "diaper/powderCloud.png", x=CARE_ZONE[0], y=CARE_ZONE[1] + 20, visible=False),
        sprite("applycareem", "diaper/creamBlob.png", x=CARE_ZONE[0], y=CARE_ZONE[1] + 4, visible=False),
        sprite("tissue", "diaper/tissue.png", x=POWDER[0], y=POWDER[1], visible=False),
        node("dummy", x=CARE_ZONE[0], y=CARE_ZONE[1], w=140, h=100, ax=0.5, ay=0.5),
        grid(),
        sprite("tickBtn", "diaper/tick.png", x=600, y=140, scale=0, visible=False),
        sprite("diperChange", "diper/1.png", x=NEW_DIAPER_HOME[0], y=NEW_DIAPER_HOME[1], visible=False),
        sprite("girlSelect", "diaper/girlSelect.png", x=GIRL_SELECT_AWAY[0], y=GIRL_SELECT_AWAY[1]),
        # Before the first tap the room is dim and the lamp is off.
        sprite("shade", "diaper/shade.png", x=480, y=320),
        sprite("lightGlow", "diaper/lightGlow.png", x=LIGHT[0], y=LIGHT[1] - 10, visible=False),
        sprite("light", "diaper/lampOff.png", x=LIGHT[0], y=LIGHT[1]),
        node("Indication", z=2, children=include("scenes/Level1Indication.csb")),
        sprite("bar", "diaper/barFrame.png", x=480, y=530, visible=False, children=[
            sprite("inner", "diaper/barFill.png", x=16, y=22, ax=0, ay=0.5, sx=0)]),
    ])

    tl = Timeline(fps=60)
    # Frame 20: the light is on.
    tl.key("light", "texture", 0, "diaper/lampOff.png").key("light", "texture", 20, "diaper/lampOn.png")
    tl.key("lightGlow", "visible", 0, False).key("lightGlow", "visible", 20, True)
    tl.key("shade", "visible", 0, True).key("shade", "visible", 20, False)

    bin_parts = [("binBack", BIN_BACK), ("binFront", BIN_FRONT), ("binLid", BIN_LID)]
    bin_in = tl.animation("binIn", 30, 70)
    for name, place in bin_parts:
        bin_in.track(name, "position", [(0, down(place), "inOut"), (28, place)])
    bin_in.track("binLid", "rotation", [(0, 0, "inOut"), (28, 0, "inOut"), (40, -68)])

    drop = tl.animation("itemDrop", 71, 160)
    drop.key("itemDrop", "visible", 0, True)
    drop.track("itemDrop", "position", [(0, [BIN_BACK[0], 228], "inOut"), (34, [BIN_BACK[0], 118])])
    drop.track("itemDrop", "scale", [(0, 0.72), (34, 0.5)])
    drop.key("itemDrop", "visible", 36, False)
    drop.track("binLid", "rotation", [(0, -68, "inOut"), (40, -68, "inOut"), (56, 0)])
    drop.track("binFront", "scale", [(56, 1, "inOut"), (64, 1.06, "inOut"), (74, 1)])

    bin_out = tl.animation("binOut", 161, 220)
    for name, place in bin_parts:
        bin_out.track(name, "position", [(0, place, "inOut"), (50, down(place))])

    tools_in = tl.animation("btnIn", 221, 290)
    for i, (name, place) in enumerate(TOOLS):
        tools_in.track(name, "position", [(i * 4, right(place), "inOut"), (44 + i * 4, place)])
    tools_in.track("diperBtn", "scale", [(0, 1), (69, 1)])

    powder = tl.animation("powderMove", 291, 560)
    over = [CARE_ZONE[0] + 10, CARE_ZONE[1] + 100]
    keys = [(0, over, "inOut")]
    for i in range(1, 14):
        keys.append((i * 16, [over[0] + (14 if i % 2 else -14), over[1] + (6 if i % 2 else 0)], "inOut"))
    keys += [(226, over, "inOut"), (266, list(POWDER))]
    powder.track("powder", "position", keys)
    powder.track("powder", "rotation", [(0, 150, "inOut"), (220, 150, "inOut"), (266, 0)])
    powder.key("powderCloud", "visible", 0, False).key("powderCloud", "visible", 12, True)
    powder.track("powderCloud", "opacity", [(12, 0), (60, 220), (200, 220), (240, 0)])
    powder.track("powderCloud", "scale", [(12, 0.7, "inOut"), (120, 1.1, "inOut"), (240, 1.25)])
    powder.key("powderCloud", "visible", 244, False)

    cream = tl.animation("careemMove", 561, 770)
    cream.track("careem", "position", [(0, [CARE_ZONE[0] + 20, CARE_ZONE[1] + 90], "inOut"),
                                       (40, [CARE_ZONE[0] - 24, CARE_ZONE[1] + 84], "inOut"),
                                       (80, [CARE_ZONE[0] + 30, CARE_ZONE[1] + 84], "inOut"),
                                       (120, [CARE_ZONE[0], CARE_ZONE[1] + 90], "inOut"),
                                       (150, [CARE_ZONE[0], CARE_ZONE[1] + 110], "inOut"), (200, list(CREAM))])
    cream.track("careem", "rotation", [(0, 165, "inOut"), (140, 165, "inOut"), (200, 0)])
    cream.track("careem", "scale", [(20, [1, 1], "inOut"), (50, [0.86, 1], "inOut"), (80, [1, 1], "inOut"),
                                    (110, [0.86, 1], "inOut"), (130, [1, 1])])
    cream.key("applycareem", "visible", 0, False).key("applycareem", "visible", 24, True)
    cream.track("applycareem", "opacity", [(24, 0), (120, 255)])
    cream.track("applycareem", "scale", [(24, 0.5, "inOut"), (120, 1)])

    tools_out = tl.animation("btnOut", 771, 830)
    tools_out.key("applycareem", "visible", 0, False)
    for i, (name, place) in enumerate(TOOLS):
        tools_out.track(name, "position", [(i * 3, place, "inOut"), (40 + i * 3, right(place))])

    new = tl.animation("diperChange", 831, 920)
    new.track("diperChange", "position", [(0, [DIAPER_AT[0], DIAPER_AT[1] + 100], "inOut"), (50, list(DIAPER_AT))])
    new.track("diperChange", "scale", [(0, 1.12, "inOut"), (50, 1)])
    return Layout(root, tl)
