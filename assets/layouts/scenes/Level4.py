"""The meal: the kitchen with the family behind the counter, the bowl and
its four tools, the knife, and the two groups that run timelines of their
own ("Fruits", the drink; "Eating", the feeding).

"bowlUpper" is the bowl's opening, the drop zone of its four tools.
The main timeline runs at 30 frames a second; its animations lie on the
frame axis in the order the meal plays them, and every tool rests at its
home between them. The frames the game pauses at when a tool is grabbed (55
jug, 260 sugar, 430 cereal, 680 spoon) start the tool's hint and show it at
rest. Each "...Move" starts with the tool over the bowl, pours (or stirs)
and brings the tool home; "bowlOut" clears the four tools away, gives the
bowl to the baby and brings the knife in; "knifeMove" cuts the fruit on the
board (the cut itself is the fruits timeline's "fruit1".."fruit4", played
2 s in, when the knife lifts)."""
from assetgen.layout import Layout, Timeline, include, node, sprite

from _feeding import (BOWL_AT_BABY, BOWL_HOME, BOWL_OPENING, BOY_AT, BOY_SCALE, CEREAL_HOME,
                      FPS, GIRL_AT, GIRL_SCALE, JUG_HOME, KNIFE_HOME, MUM_AT, MUM_SCALE, SPOON_HOME,
                      SPOON_REST_ANGLE, SUGAR_HOME, below, right_of_screen)

# The bowl's opening in the bowl picture's own space (160 x 90).
OPENING_LOCAL = (80, 67)
OPENING_ZONE = (120, 40)
# Where each tool is while it pours: the spout (or holes, or corner) over
# the bowl's opening at the angle given.
JUG_POURING, JUG_ANGLE = (323, 311), 70
SUGAR_POURING, SUGAR_ANGLE = (371, 322), 150
CEREAL_POURING, CEREAL_ANGLE = (429, 341), -110
STREAM_TOP = (BOWL_OPENING[0], 290)
STREAM_LENGTH = 0.85          # of the 100 px stream pictures: from the spout to the milk


def family():
    return [
        node("mummy", x=MUM_AT[0], y=MUM_AT[1], scale=MUM_SCALE, children=include("scenes/Level4Mummy.csb")),
        node("babyGirl", x=GIRL_AT[0], y=GIRL_AT[1], scale=GIRL_SCALE, children=include("scenes/Level4Girl.csb")),
        node("babyBoy", x=BOY_AT[0], y=BOY_AT[1], scale=BOY_SCALE, children=include("scenes/Level4Boy.csb")),
    ]


def bowl():
    x, y = OPENING_LOCAL
    return sprite("bowl", "feeding/bowl.png", x=BOWL_HOME[0], y=BOWL_HOME[1], children=[
        sprite("milk", "feeding/bowlMilk.png", x=x, y=y - 2, visible=False),
        sprite("sugar", "feeding/bowlSugar.png", x=x, y=y, visible=False),
        sprite("cereal", "feeding/bowlCereal.png", x=x, y=y, visible=False),
        sprite("mix", "feeding/bowlMix.png", x=x, y=y - 1, visible=False),
        # Where the tools are dropped: the bowl's opening, not its foot, so a
        # tool lying near the bowl is not in it the moment it is taken.
        node("bowlUpper", x=x, y=y - 5, w=OPENING_ZONE[0], h=OPENING_ZONE[1], ax=0.5, ay=0.5),
    ])


def stream(name, tex):
    return sprite(name, tex, x=STREAM_TOP[0], y=STREAM_TOP[1], ax=0.5, ay=1, visible=False)


def build():
    root = node("Level4", w=960, h=640, children=[
        node("bg", children=include("scenes/Level4Bg.csb") + family()),
        sprite("table", "feeding/counter.png", x=480, y=120),
        stream("milkPour", "feeding/milkStream.png"),
        stream("sugarPour", "feeding/sugarStream.png"),
        stream("cerealPour", "feeding/cerealStream.png"),
        bowl(),
        sprite("jug", "feeding/jug.png", x=JUG_HOME[0], y=JUG_HOME[1]),
        sprite("suger", "feeding/sugar.png", x=SUGAR_HOME[0], y=SUGAR_HOME[1]),
        sprite("cerelac", "feeding/cerelac.png", x=CEREAL_HOME[0], y=CEREAL_HOME[1]),
        sprite("spoon", "feeding/spoon.png", x=SPOON_HOME[0], y=SPOON_HOME[1], rot=SPOON_REST_ANGLE),
        node("Fruits", children=include("scenes/Level4Fruits.csb")),
        node("Eating", children=include("scenes/Level4Eat.csb")),
        # In front of the fruits it cuts.
        sprite("knife", "feeding/knife.png", x=KNIFE_HOME[0], y=KNIFE_HOME[1], z=1),
    ])

    tl = Timeline(fps=FPS)
    tl.key("knife", "position", 0, right_of_screen(KNIFE_HOME))

    hint(tl, "jug", 55, JUG_HOME)
    pour(tl.animation("jugMove", 86, 255), "jug", JUG_HOME, JUG_POURING, JUG_ANGLE, "milkPour", "milk",
         pour_frames=125)
    hint(tl, "suger", 260, SUGAR_HOME)
    pour(tl.animation("sugerMove", 291, 405), "suger", SUGAR_HOME, SUGAR_POURING, SUGAR_ANGLE, "sugarPour",
                 "sugar", pour_frames=70, shake=12)
    hint(tl, "cerelac", 430, CEREAL_HOME)
    pour(tl.animation("cerelacMove", 461, 640), "cerelac", CEREAL_HOME, CEREAL_POURING, CEREAL_ANGLE, "cerealPour",
         "cereal", pour_frames=125, shake=8)
    hint(tl, "spoon", 680, SPOON_HOME, angle=SPOON_REST_ANGLE)
    stir(tl.animation("spoonMove", 711, 895))
    bowl_out(tl.animation("bowlOut", 900, 950))
    hint(tl, "knife", 960, KNIFE_HOME)
    cut(tl.animation("knifeMove", 991, 1070))
    knife_out = tl.animation("knifeOut", 1080, 1110)
    knife_out.track("knife", "position", [(0, list(KNIFE_HOME), "inOut"), (30, right_of_screen(KNIFE_HOME))])
    return Layout(root, tl)


def hint(tl, tool, start, home, angle=0):
    """The tool's call to be taken: a hop with a wiggle, a second long,
    starting and ending at rest so it loops seamlessly."""
    a = tl.animation(tool, start, start + FPS)
    up = [home[0], home[1] + 16]
    a.track(tool, "position", [(0, list(home), "inOut"), (8, up, "inOut"), (16, list(home), "inOut"),
                               (22, [home[0], home[1] + 6], "inOut"), (30, list(home))])
    a.track(tool, "rotation", [(0, angle, "inOut"), (6, angle - 8, "inOut"), (12, angle + 8, "inOut"),
                               (18, angle, "inOut"), (30, angle)])
    a.track(tool, "scale", [(0, 1, "inOut"), (8, 1.1, "inOut"), (16, 1)])
    return a


def pour(a, tool, home, at, angle, stream_name, fill, pour_frames, shake=0):
    """The tool starts over the bowl, tilts, pours while its content fills the
    bowl, straightens and goes home."""
    tilt_end = 14
    pour_end = tilt_end + pour_frames
    a.track(tool, "position", [(0, list(at)), (pour_end, list(at), "inOut"), (pour_end + 12, [at[0], at[1] + 20], "inOut"),
                               (a.length, list(home))])
    keys = [(0, 0, "inOut"), (tilt_end, angle)]
    if shake:
        f = tilt_end
        while f + 8 < pour_end:
            keys.append((f + 4, angle + (shake if angle > 0 else -shake), "inOut"))
            keys.append((f + 8, angle, "inOut"))
            f += 8
    keys += [(pour_end, angle, "inOut"), (pour_end + 12, 0)]
    a.track(tool, "rotation", keys)
    a.key(stream_name, "visible", 0, False).key(stream_name, "visible", tilt_end, True)
    a.track(stream_name, "scale", [(tilt_end, [1, 0.2], "inOut"), (tilt_end + 8, [1, STREAM_LENGTH]),
                                   (pour_end - 6, [1, STREAM_LENGTH], "inOut"), (pour_end, [0.6, 0.3])])
    a.key(stream_name, "visible", pour_end, False)
    content = f"bowl/{fill}"
    a.key(content, "visible", 0, False).key(content, "visible", tilt_end + 6, True)
    a.track(content, "opacity", [(tilt_end + 6, 0), (tilt_end + 40, 255)])
    a.track(content, "scale", [(tilt_end + 6, 0.5, "inOut"), (pour_end, 1)])
    return a


def stir(a):
    """The spoon stirs the bowl round four times; milk, sugar and cereal turn
    into a smooth porridge; the spoon goes home."""
    ox, oy = BOWL_OPENING
    keys = [(0, [ox + 8, oy + 60])]
    turns, per_turn, start = 4, 30, 10
    for i in range(turns * 4 + 1):
        angle_step = [(0, 1), (1, 0), (0, -1), (-1, 0)][i % 4]
        keys.append((start + i * per_turn / 4, [ox + 8 + 40 * angle_step[0], oy + 56 + 8 * angle_step[1]], "inOut"))
    end_stir = start + turns * per_turn
    keys += [(end_stir + 10, [ox + 8, oy + 80], "inOut"), (a.length, list(SPOON_HOME))]
    a.track("spoon", "position", keys)
    a.track("spoon", "rotation", [(0, -80), (end_stir + 10, -80, "inOut"), (a.length, SPOON_REST_ANGLE)])
    a.key("bowl/mix", "visible", 0, False).key("bowl/mix", "visible", 20, True)
    a.track("bowl/mix", "opacity", [(20, 0), (end_stir, 255)])
    for part in ("milk", "sugar", "cereal"):
        a.track(f"bowl/{part}", "opacity", [(20, 255), (end_stir, 0)])
        a.key(f"bowl/{part}", "visible", end_stir + 1, False)
    return a


def bowl_out(a):
    """The four tools leave, the bowl of porridge goes to the baby and the
    knife comes in."""
    for i, (tool, home) in enumerate((("jug", JUG_HOME), ("suger", SUGAR_HOME), ("cerelac", CEREAL_HOME),
                                      ("spoon", SPOON_HOME))):
        a.track(tool, "position", [(i * 3, list(home), "inOut"), (20 + i * 3, below(home))])
    a.track("bowl", "position", [(0, list(BOWL_HOME), "inOut"), (22, [610, 300], "inOut"),
                                      (44, list(BOWL_AT_BABY))])
    a.track("knife", "position", [(20, right_of_screen(KNIFE_HOME), "inOut"), (50, list(KNIFE_HOME))])
    return a


def cut(a):
    """The knife rises over the fruit on the board, chops twice, holds still
    in it, lifts when the fruit falls apart (2 s in) and goes home."""
    up, down = [690, 262], [664, 214]
    a.track("knife", "position", [(0, list(KNIFE_HOME), "inOut"), (12, up, "inOut"), (22, down, "inOut"),
                                  (30, [684, 250], "inOut"), (40, down, "inOut"), (56, down, "inOut"),
                                  (64, up, "inOut"), (a.length, list(KNIFE_HOME))])
    a.track("knife", "rotation", [(0, 0, "inOut"), (12, -35, "inOut"), (64, -35, "inOut"), (a.length, 0)])
    return a
