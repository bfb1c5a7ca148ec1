"""The room cleaning's scene: the messy playroom with its dirty wall, table,
window and floor, the five toys and their box, the task buttons in "grid",
the cleaning tools with their hint hands and dust emitters, the twins, and
the bathroom with the bath panel "Spa" for the second half.

The room timeline's frame axis is the order of play: frame 0 is the room as
the child first sees it (the grid, the box and the wiper wait off screen);
"gridIn", "binIn", "itemDrop" (a toy sinking into the box), "binOut",
"babyBack" (the twins make room for the mop), "wiperIn" and "wiperBlink";
frame 390 is the wiper at rest, where the game pauses while it is held. The
bath follows: "boyIn" (the bathroom appears, the boy sits in the tub),
"girlIn" (the twins change places) and "soap" (the soap bounces as the
girl's hint). Nodes the game moves, shows or fades itself have no tracks,
and the nodes the game sends away for good (the grid, the wiper) are held
away again by the bath's animations, so nothing the child did comes undone."""
from assetgen.layout import Layout, Timeline, include, node, particle, sprite

from _cleaning import (BACK_SCALE, BOX, BOY_BACK, BOY_IN_ROOM, GIRL_BACK, GIRL_IN_ROOM, GRID_AWAY, GRID_HERE,
                       IN_TUB, ROOM_SCALE, TUB_SCALE, WAIT_SCALE, WAITING_LEFT, WAITING_RIGHT, WIPER_AWAY,
                       WIPER_HOME)

BOX_AWAY = (BOX[0], -130)
WALL_DUST = [(330, 400), (772, 522), (500, 322)]
WINDOW_DUST = [(510, 540), (615, 455)]
TABLE_DUST = [(172, 330), (246, 328)]
FLOOR_DUST = [(150, 150), (300, 48), (770, 150), (480, 110)]   # the fourth: footprints across the floor
FLOOR_HINTS = [(150, 150), (300, 48), (770, 150), (560, 96)]
TOYS = [(130, 110), (300, 150), (430, 60), (560, 132), (640, 60)]
TOOLS = [("duster1", "cleaning/sponge.png", (908, 380)), ("duster2", "cleaning/brush.png", (908, 305)),
         ("duster3", "cleaning/featherDuster.png", (908, 205))]
BUTTON_ICONS = ["cleaning/boxFront.png", "cleaning/sponge.png", "cleaning/brush.png", "cleaning/featherDuster.png",
                "cleaning/mop.png"]
ICON_SCALES = [0.34, 0.56, 0.5, 0.44, 0.28]
TORSO = "centerBone/bodyBone/torso"


def hand_over(name, target):
    """A hint hand whose fingertip rests on the target point."""
    return sprite(name, "hand-XS.png", x=target[0] + 16, y=target[1] - 29, visible=False)


def grid():
    buttons = []
    for n in range(1, 6):
        buttons.append(sprite(f"btn{n}", "cleaning/taskButton.png", x=56, y=243 + (3 - n) * 92, children=[
            sprite("icon", BUTTON_ICONS[n - 1], x=43, y=43, scale=ICON_SCALES[n - 1])]))
    return sprite("grid", "cleaning/gridPanel.png", x=GRID_HERE[0], y=GRID_HERE[1], children=buttons)


def build():
    dirt = [sprite(f"wallDust{n}", "cleaning/wallDust.png", x=p[0], y=p[1], rot=(n - 2) * 25)
            for n, p in enumerate(WALL_DUST, 1)]
    dirt += [sprite(f"windowDust{n}", "cleaning/windowDust.png", x=p[0], y=p[1], rot=n * 20)
             for n, p in enumerate(WINDOW_DUST, 1)]
    dirt += [sprite(f"tableDust{n}", "cleaning/tableDust.png", x=p[0], y=p[1]) for n, p in enumerate(TABLE_DUST, 1)]
    dirt += [sprite(f"floorDust{n}", "cleaning/floorDust.png", x=p[0], y=p[1], rot=n * 30)
             for n, p in enumerate(FLOOR_DUST[:3], 1)]
    dirt.append(sprite("floorDust4", "cleaning/floorTrail.png", x=FLOOR_DUST[3][0], y=FLOOR_DUST[3][1]))

    root = node("Level2", w=960, h=640, children=[
        node("bg", children=include("scenes/Level2Bg.csb")),
        sprite("pic0", "cleaning/photo.png", x=175, y=515, rot=18),
        sprite("pic1", "cleaning/photo.png", x=175, y=520, visible=False),
        sprite("paint0", "cleaning/painting.png", x=350, y=262, rot=-9),
        sprite("paint1", "cleaning/painting.png", x=330, y=505, visible=False),
        *dirt,
        sprite("waterBottle", "cleaning/waterBottle.png", x=196, y=206),
        *[sprite(f"toy{n}", f"btnItems/{n}.png", x=p[0], y=p[1]) for n, p in enumerate(TOYS, 1)],
        # The toy box: a dropped toy sinks between its back and its front.
        sprite("boxBack", "cleaning/boxBack.png", x=BOX[0], y=BOX[1] + 30),
        sprite("itemDrop", "btnItems/1.png", x=BOX[0], y=BOX[1] + 40, visible=False),
        sprite("boxFront", "cleaning/boxFront.png", x=BOX[0], y=BOX[1]),
        # The bath: the bathroom behind the twins, the bath panel in front of them.
        sprite("bathRoom", "cleaning/bathRoom.png", x=480, y=320, visible=False),
        node("babyBoy", x=BOY_IN_ROOM[0], y=BOY_IN_ROOM[1], scale=ROOM_SCALE,
             children=include("scenes/Level2BabyBoy.csb")),
        node("babyGirl", x=GIRL_IN_ROOM[0], y=GIRL_IN_ROOM[1], scale=ROOM_SCALE,
             children=include("scenes/Level2BabyGirl.csb")),
        node("Spa", visible=False, children=include("scenes/Level2Spa.csb")),
        particle("soapPart", "particles/soapBubbles.plist", x=480, y=430),
        *[hand_over(f"wallHand{n}", p) for n, p in enumerate(WALL_DUST, 1)],
        *[hand_over(f"floorHand{n}", p) for n, p in enumerate(FLOOR_HINTS, 1)],
        *[sprite(name, tex, x=p[0], y=p[1], visible=False) for name, tex, p in TOOLS],
        sprite("wiper", "cleaning/mop.png", x=WIPER_HOME[0], y=WIPER_HOME[1]),
        particle("dustPart1", "particles/dust.plist", x=550, y=440),
        particle("dustPart2", "particles/dust.plist", x=210, y=336),
        particle("dustPart3", "particles/dust.plist", x=560, y=500),
        particle("dustPart4", "particles/dust.plist", x=470, y=110),
        node("dummy1", x=550, y=450, w=580, h=300, ax=0.5, ay=0.5),
        grid(),
        sprite("bar", "diaper/barFrame.png", x=480, y=612, visible=False, children=[
            sprite("inner", "diaper/barFill.png", x=16, y=22, ax=0, ay=0.5, sx=0)]),
    ])

    tl = Timeline(fps=60)
    # Frame 0: what is still to come waits off screen.
    tl.key("grid", "position", 0, list(GRID_AWAY))
    tl.key("boxBack", "position", 0, [BOX_AWAY[0], BOX_AWAY[1] + 30])
    tl.key("boxFront", "position", 0, list(BOX_AWAY))
    tl.key("wiper", "position", 0, list(WIPER_AWAY))

    grid_in = tl.animation("gridIn", 1, 40)
    grid_in.track("grid", "position", [(0, list(GRID_AWAY), "inOut"), (30, [GRID_HERE[0] - 14, GRID_HERE[1]], "inOut"),
                                       (39, list(GRID_HERE))])

    bin_in = tl.animation("binIn", 41, 90)
    bin_in.track("boxBack", "position", [(0, [BOX_AWAY[0], BOX_AWAY[1] + 30], "inOut"), (34, [BOX[0], BOX[1] + 40],
                                                                                       "inOut"),
                                         (49, [BOX[0], BOX[1] + 30])])
    bin_in.track("boxFront", "position", [(0, list(BOX_AWAY), "inOut"), (34, [BOX[0], BOX[1] + 10], "inOut"),
                                          (49, list(BOX))])

    drop = tl.animation("itemDrop", 91, 140)
    drop.track("itemDrop", "position", [(0, [BOX[0], BOX[1] + 120], "inOut"), (12, [BOX[0], BOX[1] + 135], "inOut"),
                                        (40, [BOX[0], BOX[1] + 20])])
    drop.track("itemDrop", "scale", [(0, 0.6, "inOut"), (12, 1.0, "inOut"), (40, 0.7)])
    drop.track("itemDrop", "opacity", [(0, 255), (30, 255), (44, 0)])
    drop.track("boxFront", "scale", [(36, 1, "inOut"), (42, [1.06, 0.94], "inOut"), (49, 1)])

    bin_out = tl.animation("binOut", 141, 190)
    bin_out.track("boxBack", "position", [(0, [BOX[0], BOX[1] + 30], "inOut"), (40, [BOX_AWAY[0], BOX_AWAY[1] + 30])])
    bin_out.track("boxFront", "position", [(0, list(BOX), "inOut"), (40, list(BOX_AWAY))])

    back = tl.animation("babyBack", 191, 290)
    for name, frm, to in (("babyBoy", BOY_IN_ROOM, BOY_BACK), ("babyGirl", GIRL_IN_ROOM, GIRL_BACK)):
        back.track(name, "position", [(0, list(frm), "inOut"), (80, list(to))])
        back.track(name, "scale", [(0, ROOM_SCALE, "inOut"), (80, BACK_SCALE)])

    wiper_in = tl.animation("wiperIn", 291, 340)
    wiper_in.track("wiper", "position", [(0, list(WIPER_AWAY), "inOut"), (34, [WIPER_HOME[0], WIPER_HOME[1] + 16],
                                                                        "inOut"),
                                         (44, list(WIPER_HOME))])
    blink = tl.animation("wiperBlink", 341, 389)
    blink.track("wiper", "scale", [(0, 1, "inOut"), (12, 1.1, "inOut"), (24, 1, "inOut"), (36, 1.1, "inOut"), (48, 1)])
    blink.track("wiper", "color", [(0, [255, 255, 255], "inOut"), (12, [255, 236, 140], "inOut"),
                                   (24, [255, 255, 255], "inOut"), (36, [255, 236, 140], "inOut"),
                                   (48, [255, 255, 255])])
    # Frame 390: the wiper at rest, held by the game while it mops.
    tl.key("wiper", "position", 390, list(WIPER_HOME))

    boy_in = tl.animation("boyIn", 400, 520)
    boy_in.key("grid", "position", 0, list(GRID_AWAY))
    boy_in.key("wiper", "position", 0, list(WIPER_AWAY))
    boy_in.show("bathRoom")
    boy_in.fade("bathRoom", 0, 255, at=0, frames=36)
    boy_in.texture(f"babyBoy/{TORSO}", "cleaning/bareTorso.png", at=36)
    boy_in.track("babyBoy", "position", [(0, list(BOY_BACK), "inOut"), (40, [IN_TUB[0], IN_TUB[1] + 120], "inOut"),
                                         (80, list(IN_TUB))])
    boy_in.track("babyBoy", "scale", [(0, BACK_SCALE, "inOut"), (80, TUB_SCALE)])
    boy_in.track("babyGirl", "position", [(0, list(GIRL_BACK), "inOut"), (70, list(WAITING_RIGHT))])
    boy_in.track("babyGirl", "scale", [(0, BACK_SCALE, "inOut"), (70, WAIT_SCALE)])

    girl_in = tl.animation("girlIn", 521, 640)
    girl_in.track("babyBoy", "position", [(0, list(IN_TUB), "inOut"), (40, [IN_TUB[0], IN_TUB[1] + 120], "inOut"),
                                          (90, list(WAITING_LEFT))])
    girl_in.track("babyBoy", "scale", [(0, TUB_SCALE, "inOut"), (90, WAIT_SCALE)])
    girl_in.texture(f"babyGirl/{TORSO}", "cleaning/bareTorso.png", at=20)
    girl_in.track("babyGirl", "position", [(0, list(WAITING_RIGHT), "inOut"), (50, [IN_TUB[0], IN_TUB[1] + 130],
                                                                            "inOut"),
                                           (100, list(IN_TUB))])
    girl_in.track("babyGirl", "scale", [(0, WAIT_SCALE, "inOut"), (100, TUB_SCALE)])

    soap = tl.animation("soap", 641, 700)
    soap.track("Spa/soap", "scale", [(0, 1, "inOut"), (14, [1.2, 0.85], "inOut"), (28, [0.92, 1.12], "inOut"),
                                     (40, 1, "inOut"), (59, 1)])
    return Layout(root, tl)
