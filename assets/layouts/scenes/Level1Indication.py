"""The diaper change's hint layer: a pointing hand that taps the tool to use
next and shows where it goes, and the open hand "handDown" the child rubs
the cream in with. Frame 0 shows neither; frame 360 shows "handDown" alone,
at rest by the baby, ready to be taken."""
from assetgen.layout import Layout, Timeline, node, sprite

from _diaper import CARE_ZONE, DIAPER_AT

HAND_DOWN_HOME = (261, 87)
# The pointing hand's fingertip, from the picture's centre (the picture is
# 72 x 84 with the tip at (16, 9) from its top-left corner).
TIP = (-20, 33)

# Where the tools and their targets are while their hint plays.
DIRTY_DIAPER = DIAPER_AT
BIN_TOP = (545, 180)
TISSUE_BOX = (712, 232)
POWDER = (815, 217)
CREAM = (892, 137)
NEW_DIAPER = (821, 137)


def at(point):
    """Where the hand goes so that its fingertip touches `point`."""
    return [point[0] - TIP[0], point[1] - TIP[1]]


def point_and_show(anim, tool, target, rub=False):
    """The hand appears on the tool, taps it, carries it to the target (and
    rubs there), then goes away; the open hand stays hidden."""
    a = anim
    a.key("handDown", "visible", 0, False)
    a.key("hand", "visible", 0, True)
    a.track("hand", "opacity", [(0, 0), (8, 255), (100, 255), (112, 0)])
    a.track("hand", "scale", [(0, 1, "inOut"), (10, 0.85, "inOut"), (20, 1)])
    a.track("hand", "position", [(0, at(tool), "inOut"), (22, at(tool), "inOut"), (62, at(target))])
    if rub:
        x, y = at(target)
        a.track("hand", "position", [(70, [x + 18, y], "inOut"), (78, [x - 18, y], "inOut"),
                                     (86, [x + 18, y], "inOut"), (94, [x - 18, y], "inOut"), (100, [x, y])])
    else:
        a.key("hand", "position", 100, at(target))
    a.key("hand", "visible", a.length, False)


def build():
    root = node("Level1Indication", children=[
        sprite("handDown", "diaper/rubHand.png", x=HAND_DOWN_HOME[0], y=HAND_DOWN_HOME[1], visible=False),
        sprite("hand", "diaper/hintHand.png", x=at(DIRTY_DIAPER)[0], y=at(DIRTY_DIAPER)[1], visible=False),
    ])

    tl = Timeline(fps=60)
    # Rest frames: nothing at 0; the open hand alone at 360.
    tl.key("hand", "visible", 0, False)
    tl.key("handDown", "visible", 0, False)
    tl.key("hand", "visible", 360, False)
    tl.key("handDown", "visible", 360, True)
    tl.key("handDown", "position", 360, list(HAND_DOWN_HOME))

    point_and_show(tl.animation("hand1", 1, 120), DIRTY_DIAPER, BIN_TOP)
    point_and_show(tl.animation("handTissue", 121, 240), TISSUE_BOX, CARE_ZONE, rub=True)
    point_and_show(tl.animation("handPowder", 241, 355), POWDER, CARE_ZONE)
    point_and_show(tl.animation("handCareem", 370, 489), CREAM, CARE_ZONE)

    # The open hand lies by the baby; the pointing hand taps it, then the
    # open hand rubs in circles over the diaper area and comes back.
    down = tl.animation("handDown", 490, 609)
    down.key("handDown", "visible", 0, True)
    down.key("hand", "visible", 0, True)
    down.track("hand", "opacity", [(0, 255), (30, 255), (36, 0)])
    down.track("hand", "scale", [(0, 1, "inOut"), (10, 0.85, "inOut"), (20, 1)])
    down.track("hand", "position", [(0, at((HAND_DOWN_HOME[0] + 12, HAND_DOWN_HOME[1] + 10)))])
    down.key("hand", "visible", 36, False)
    hx, hy = HAND_DOWN_HOME
    circle = [(36, [hx, hy], "inOut")]
    for i, (dx, dy) in enumerate([(30, 12), (0, 26), (-26, 12), (0, 0)] * 2):
        circle.append((48 + i * 8, [hx + 20 + dx, hy + dy], "inOut"))
    circle.append((119, [hx, hy]))
    down.track("handDown", "position", circle)

    point_and_show(tl.animation("handDiper", 610, 729), NEW_DIAPER, CARE_ZONE)
    return Layout(root, tl)
