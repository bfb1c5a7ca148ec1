"""The meal's drink, on the group "Fruits" (at the origin): the cutting
board with the four fruits, the plate ("tray") the pieces gather on, the
milk carton, the blender ("machine" and its jar "shakeJug") and the glass,
and a hint hand.

The timeline runs at 30 frames a second, its animations in the order the
meal plays them. Frame 0 shows nothing of the drink (everything waits off
screen or hidden). Each fruit is cut in two on the board ("fruit1".."fruit4");
the next "fruitIn" carries its halves onto the plate, where they stay as a
pile, and brings the next fruit. Frames 785 (the plate), 1005 (the carton)
and 1425 (the jar) start the hints and show the tool at rest with the hint
hand not yet shown, as the game pauses there while the tool is dragged."""
from assetgen.layout import Layout, Timeline, node, sprite

from _feeding import (BOARD, FPS, FRUIT_ON_BOARD, GLASS_HOME, JAR_HOME, JAR_TOP, MACHINE, MILK_HOME, TRAY_HOME,
                      TRAY_SIZE, BABY_GLASS_HOME, below, left_of_screen, right_of_screen)

FRUITS = [  # picture, half picture, where each half lies from the fruit's centre
    ("feeding/strawberry.png", "feeding/strawberryHalf.png", 18),
    ("feeding/apple.png", "feeding/appleHalf.png", 21),
    ("feeding/orange.png", "feeding/orangeHalf.png", 20),
    ("feeding/banana.png", "feeding/bananaHalf.png", 27),
]
APART = 16           # how far the halves fall apart
TILT = 14            # and how far they lean
PILE_SCALE = 0.5

# The blender jar's inside, in the jar picture's own space (124 x 172).
JAR_BOTTOM = (64, 24)
# The glass's inside, in the glass picture's own space (70 x 96).
GLASS_BOTTOM = (35, 8)
# Where the streams start: above the jar for the carton, above the glass
# for the jar.
MILK_STREAM_TOP = (182, 412)
SHAKE_STREAM_TOP = (334, 262)

# Poses while pouring (the spout over the opening at that angle).
TRAY_TIPPING, TRAY_ANGLE = (262, 420), -55
MILK_POURING, MILK_ANGLE = (186, 471), -150
JAR_POURING, JAR_ANGLE = (265, 331), 100


def pile_at(i):
    """Where fruit i's pile lies on the plate (in the plate's space) and in
    design space."""
    local = (34 + (i - 1) * 34, 34)
    world = (TRAY_HOME[0] - TRAY_SIZE[0] / 2 + local[0], TRAY_HOME[1] - TRAY_SIZE[1] / 2 + local[1])
    return local, world


def halves(half, spread, apart=0, tilt=0, visible=True):
    return [sprite("halfL", half, x=-spread - apart, rot=-tilt, visible=visible),
            sprite("halfR", half, x=spread + apart, sx=-1, rot=tilt, visible=visible)]


def fruit(i):
    whole, half, spread = FRUITS[i - 1]
    return node(f"fruit{i}", x=FRUIT_ON_BOARD[0], y=FRUIT_ON_BOARD[1], visible=False, children=[
        sprite("whole", whole),
        *halves(half, spread, visible=False),
    ])


def tray():
    piles = []
    for i in range(1, 5):
        local, _ = pile_at(i)
        _, half, spread = FRUITS[i - 1]
        piles.append(node(f"pile{i}", x=local[0], y=local[1], scale=PILE_SCALE, visible=False,
                          children=halves(half, spread, APART, TILT)))
    return sprite("tray", "feeding/tray.png", x=TRAY_HOME[0], y=TRAY_HOME[1], children=piles)


def build():
    root = node("Level4Fruits", w=960, h=640, children=[
        sprite("machine", "feeding/machine.png", x=MACHINE[0], y=MACHINE[1]),
        sprite("milkStream", "feeding/milkStream.png", x=MILK_STREAM_TOP[0], y=MILK_STREAM_TOP[1], ax=0.5, ay=1,
               visible=False),
        sprite("shakeStream", "feeding/shakeStream.png", x=SHAKE_STREAM_TOP[0], y=SHAKE_STREAM_TOP[1], ax=0.5, ay=1,
               visible=False),
        sprite("shakeJug", "feeding/shakeJug.png", x=JAR_HOME[0], y=JAR_HOME[1], children=[
            sprite("jugMilk", "feeding/jugMilk.png", x=JAR_BOTTOM[0], y=JAR_BOTTOM[1], ay=0, sy=0.05, visible=False),
            sprite("jugFruit", "feeding/jugFruit.png", x=JAR_BOTTOM[0], y=JAR_BOTTOM[1], ay=0, visible=False),
            sprite("jugShake", "feeding/jugShake.png", x=JAR_BOTTOM[0], y=JAR_BOTTOM[1], ay=0, opacity=0,
                   visible=False),
        ]),
        sprite("glass", "feeding/glass.png", x=GLASS_HOME[0], y=GLASS_HOME[1], children=[
            sprite("glassFill", "feeding/glassFill.png", x=GLASS_BOTTOM[0], y=GLASS_BOTTOM[1], ay=0, sy=0,
                   visible=False),
        ]),
        sprite("board", "feeding/board.png", x=BOARD[0], y=BOARD[1]),
        tray(),
        *[fruit(i) for i in range(1, 5)],
        sprite("milkBox", "feeding/milkBox.png", x=MILK_HOME[0], y=MILK_HOME[1]),
        sprite("fruitHand", "hand-XS.png", visible=False, opacity=0),
    ])
    tl = Timeline(fps=FPS)
    # Frame 0: the drink's things wait out of sight.
    tl.key("board", "position", 0, below(BOARD))
    tl.key("tray", "position", 0, below(TRAY_HOME))
    tl.key("milkBox", "position", 0, right_of_screen(MILK_HOME))
    for name, home in (("machine", MACHINE), ("shakeJug", JAR_HOME), ("glass", GLASS_HOME)):
        tl.key(name, "position", 0, left_of_screen(home))

    first = tl.animation("fruitIn1", 0, 40)
    first.track("board", "position", [(0, below(BOARD), "inOut"), (20, list(BOARD))])
    first.track("tray", "position", [(4, below(TRAY_HOME), "inOut"), (24, list(TRAY_HOME))])
    bring_fruit(first, 1, at=14)
    for i in range(1, 5):
        split(tl.animation(f"fruit{i}", length=29), i)
        if i < 4:
            a = tl.animation(f"fruitIn{i + 1}", length=44)
            to_plate(a, i)
            bring_fruit(a, i + 1, at=16)
    out = tl.animation("fruitOut", length=44)
    to_plate(out, 4)
    out.track("board", "position", [(14, list(BOARD), "inOut"), (40, below(BOARD))])
    jug_in = tl.animation("jugIn", length=49)
    for i, (name, home) in enumerate((("machine", MACHINE), ("shakeJug", JAR_HOME), ("glass", GLASS_HOME))):
        jug_in.track(name, "position", [(i * 5, left_of_screen(home), "inOut"), (30 + i * 5, list(home))])

    point(tl.animation("hand1", 785, 845), TRAY_HOME, JAR_TOP)
    tray_move(tl.animation("trayMove", 846, 951))
    milk_in = tl.animation("milkIn", 960, 990)
    milk_in.track("milkBox", "position", [(0, right_of_screen(MILK_HOME), "inOut"), (30, list(MILK_HOME))])
    blink(tl.animation("milkBlink", 1005, 1035), "milkBox", MILK_HOME)
    milk_move(tl.animation("milkMove", 1036, 1201))
    machine(tl.animation("machine", 1215, 1410))
    point(tl.animation("hand2", 1425, 1485), JAR_HOME, (GLASS_HOME[0], GLASS_HOME[1] + 30))
    shake(tl.animation("shake", 1486, 1696))
    shake_out = tl.animation("shakeOut", 1706, 1754)
    for i, (name, home) in enumerate((("machine", MACHINE), ("shakeJug", JAR_HOME))):
        shake_out.track(name, "position", [(i * 3, list(home), "inOut"), (30 + i * 3, left_of_screen(home))])
    # The full glass slides to where the meal's glass stands and gives way to
    # it (the meal's glass shows from the start of "eatIn", 1.5 s in).
    shake_out.track("glass", "position", [(0, list(GLASS_HOME), "inOut"), (36, list(BABY_GLASS_HOME))])
    shake_out.hide("glass", 47)
    return Layout(root, tl)


def bring_fruit(a, i, at):
    a.show(f"fruit{i}", at)
    a.drops_in(f"fruit{i}", FRUIT_ON_BOARD, height=220, at=at, frames=24)


def split(a, i):
    """Fruit i falls apart in two halves on the board."""
    _, _, spread = FRUITS[i - 1]
    f = f"fruit{i}"
    a.hide(f"{f}/whole", 0).show(f"{f}/halfL", 0).show(f"{f}/halfR", 0)
    a.track(f"{f}/halfL", "position", [(0, [-spread, 0], "inOut"), (14, [-spread - APART, 0])])
    a.track(f"{f}/halfR", "position", [(0, [spread, 0], "inOut"), (14, [spread + APART, 0])])
    a.track(f"{f}/halfL", "rotation", [(0, 0, "inOut"), (14, -TILT)])
    a.track(f"{f}/halfR", "rotation", [(0, 0, "inOut"), (14, TILT)])
    a.pulse(f, amount=0.06, at=0, frames=14)


def to_plate(a, i):
    """Fruit i's halves hop from the board onto the plate, where its pile
    takes their place."""
    _, world = pile_at(i)
    f = f"fruit{i}"
    mid = [(FRUIT_ON_BOARD[0] + world[0]) / 2, FRUIT_ON_BOARD[1] + 70]
    a.track(f, "position", [(0, list(FRUIT_ON_BOARD), "inOut"), (9, mid, "inOut"), (18, list(world))])
    a.track(f, "scale", [(0, 1, "inOut"), (18, PILE_SCALE)])
    a.hide(f, 19)
    a.show(f"tray/pile{i}", 19)


def point(a, frm, to):
    """The hint hand appears on the tool and shows it the way to its target;
    it is hidden at the animation's first frame."""
    tip = (-10, 26)     # the hand's fingertip from the picture's centre
    start, end = [frm[0] - tip[0], frm[1] - tip[1]], [to[0] - tip[0], to[1] - tip[1]]
    a.key("fruitHand", "visible", 0, True)
    a.track("fruitHand", "opacity", [(0, 0), (8, 255), (48, 255), (56, 0), (60, 0)])
    a.track("fruitHand", "position", [(0, start), (14, start, "inOut"), (48, end), (60, end)])
    a.track("fruitHand", "scale", [(6, 1, "inOut"), (10, 0.85, "inOut"), (14, 1)])


def blink(a, tool, home):
    a.track(tool, "position", [(0, list(home), "inOut"), (8, [home[0], home[1] + 14], "inOut"), (16, list(home))])
    a.pulse(tool, amount=0.1, at=0, frames=16)
    a.track(tool, "color", [(16, [255, 255, 255], "inOut"), (23, [255, 236, 160], "inOut"), (30, [255, 255, 255])])


def tray_move(a):
    """The plate tips over the jar, the pieces slide in, and the plate goes."""
    a.track("tray", "position", [(0, list(TRAY_TIPPING)), (44, list(TRAY_TIPPING), "inOut"),
                                 (70, [1100, 320])])
    a.track("tray", "rotation", [(0, 0, "inOut"), (12, TRAY_ANGLE), (38, TRAY_ANGLE, "inOut"), (50, 0)])
    for i in range(1, 5):
        local, _ = pile_at(i)
        a.track(f"tray/pile{i}", "position", [(12 + i * 2, list(local), "inOut"), (28 + i * 2, [-4, 30])])
        a.hide(f"tray/pile{i}", 29 + i * 2)
    a.show("shakeJug/jugFruit", 18)
    a.track("shakeJug/jugFruit", "opacity", [(18, 0), (36, 255)])
    a.hide("tray", 71)


def milk_move(a):
    """The carton pours milk into the jar and goes away."""
    a.track("milkBox", "position", [(0, list(MILK_POURING)), (132, list(MILK_POURING), "inOut"),
                                    (164, right_of_screen(MILK_HOME))])
    a.track("milkBox", "rotation", [(0, 0, "inOut"), (14, MILK_ANGLE), (130, MILK_ANGLE, "inOut"), (142, 0)])
    a.show("milkStream", 14).hide("milkStream", 130)
    a.track("milkStream", "scale", [(14, [1, 0.3], "inOut"), (20, [1, 0.8]), (110, [1, 0.6], "inOut"),
                                    (130, [0.6, 0.5])])
    a.show("shakeJug/jugMilk", 16)
    a.track("shakeJug/jugMilk", "scale", [(16, [1, 0.05], "inOut"), (125, [1, 1])])


def machine(a):
    """The blender runs: the jar shakes and what is in it turns pink."""
    a.texture("machine", "feeding/machineOn.png", 0).texture("machine", "feeding/machine.png", 185)
    keys = [(0, 0)]
    f = 6
    while f + 6 <= 178:
        keys += [(f, 3), (f + 3, -3)]
        f += 6
    keys += [(f, 0), (a.length, 0)]
    a.track("shakeJug", "rotation", keys)
    a.track("shakeJug", "position", [(0, list(JAR_HOME)), (90, [JAR_HOME[0], JAR_HOME[1] + 4]),
                                     (178, list(JAR_HOME))])
    a.show("shakeJug/jugShake", 30)
    a.track("shakeJug/jugShake", "opacity", [(30, 0), (140, 255)])
    for part in ("jugFruit", "jugMilk"):
        a.track(f"shakeJug/{part}", "opacity", [(30, 255), (140, 0)])
        a.hide(f"shakeJug/{part}", 141)
    a.pulse("machine", amount=0.04, times=6, at=6, frames=170)


def shake(a):
    """The jar pours the shake into the glass and goes back on its base."""
    a.track("shakeJug", "position", [(0, list(JAR_POURING)), (150, list(JAR_POURING), "inOut"),
                                     (165, [JAR_POURING[0], JAR_POURING[1] + 20], "inOut"), (195, list(JAR_HOME))])
    a.track("shakeJug", "rotation", [(0, 0, "inOut"), (14, JAR_ANGLE), (148, JAR_ANGLE, "inOut"), (162, 0)])
    a.show("shakeStream", 14).hide("shakeStream", 148)
    a.track("shakeStream", "scale", [(14, [1, 0.2], "inOut"), (20, [1, 0.66]), (140, [1, 0.5], "inOut"),
                                     (148, [0.6, 0.3])])
    a.show("glass/glassFill", 18)
    a.track("glass/glassFill", "scale", [(18, [1, 0], "inOut"), (145, [1, 1])])
    a.track("shakeJug/jugShake", "scale", [(16, [1, 1], "inOut"), (145, [1, 0.12])])
    a.hide("shakeJug/jugShake", 196)
