"""The meal's feeding, on the group "Eating" (at the origin): the baby's
spoon, the glass of shake, the feeding bottle and two pieces of food, the
zones they are taken to (the bowl at the baby, "spoonDummy"; the mouths:
the big sister's "dummy1", the baby's "dummy2", mum's "dummy3"), and the
crumbs and the little heart that show a bite was enjoyed.

The timeline runs at 30 frames a second. Frame 0 shows nothing of the meal (set-up pauses there);
"eatIn" brings it. Frames 95 (spoon), 315 (glass), 480 (bottle), 680 and
805 (the two foods) start the hints and show the tool at rest. "spoonMove"
starts with the spoon in the bowl, carries a spoonful to the baby's mouth
and brings the spoon home, so it can run five times."""
from assetgen.layout import Layout, Timeline, node, sprite

from _feeding import (BABY_GLASS_HOME, BABY_SPOON_HOME, BABY_SPOON_REST_ANGLE, BOWL_AT_BABY, BOY_MOUTH, FEEDER_HOME,
                      FOOD1_HOME, FOOD2_HOME, FPS, GIRL_MOUTH, MUM_MOUTH, below, right_of_screen)

# Insides, in the pictures' own spaces.
SCOOP = (22, 17)           # the spoon's scoop (124 x 34)
GLASS_BOTTOM = (35, 8)     # the glass (70 x 96)
BOTTLE_BOTTOM = (29, 40)   # the feeding bottle (58 x 132)

# Poses at the mouths (see the pictures: the spoon's scoop on its left, the
# glass's rim, the bottle's teat).
SPOON_IN_BOWL = ([BOWL_AT_BABY[0] + 41, BOWL_AT_BABY[1] + 27], -25)
SPOON_AT_MOUTH = ([BOY_MOUTH[0] + 42, BOY_MOUTH[1] - 3], 0)
GLASS_AT_MOUTH = ([GIRL_MOUTH[0] + 50, GIRL_MOUTH[1] - 5], -50)
BOTTLE_AT_MOUTH = ([BOY_MOUTH[0] + 63, BOY_MOUTH[1] - 11], -80)
FOOD1_AT_MOUTH = [GIRL_MOUTH[0] + 18, GIRL_MOUTH[1] - 12]
FOOD2_AT_MOUTH = [MUM_MOUTH[0] + 20, MUM_MOUTH[1] - 14]

TOOLS = (("babySpoon", BABY_SPOON_HOME), ("babyGlass", BABY_GLASS_HOME), ("feeder", FEEDER_HOME),
         ("food1", FOOD1_HOME), ("food2", FOOD2_HOME))


def zone(name, at, w, h):
    return node(name, x=at[0], y=at[1], w=w, h=h, ax=0.5, ay=0.5)


def build():
    root = node("Level4Eat", w=960, h=640, children=[
        # The porridge in the bowl, clear of the spoon lying below it.
        zone("spoonDummy", (BOWL_AT_BABY[0], BOWL_AT_BABY[1] + 25), 90, 30),
        zone("dummy1", GIRL_MOUTH, 70, 50),
        zone("dummy2", BOY_MOUTH, 70, 50),
        zone("dummy3", MUM_MOUTH, 70, 50),
        sprite("food2", "feeding/cake.png", x=FOOD2_HOME[0], y=FOOD2_HOME[1]),
        sprite("food1", "feeding/cookie.png", x=FOOD1_HOME[0], y=FOOD1_HOME[1]),
        sprite("feeder", "feeding/feeder.png", x=FEEDER_HOME[0], y=FEEDER_HOME[1], children=[
            sprite("feederMilk", "feeding/feederMilk.png", x=BOTTLE_BOTTOM[0], y=10, ay=0),
        ]),
        sprite("babyGlass", "feeding/glass.png", x=BABY_GLASS_HOME[0], y=BABY_GLASS_HOME[1], visible=False, children=[
            sprite("drink", "feeding/glassFill.png", x=GLASS_BOTTOM[0], y=GLASS_BOTTOM[1], ay=0),
        ]),
        sprite("babySpoon", "feeding/babySpoon.png", x=BABY_SPOON_HOME[0], y=BABY_SPOON_HOME[1],
               rot=BABY_SPOON_REST_ANGLE, children=[
                   sprite("spoonFood", "feeding/spoonFood.png", x=SCOOP[0], y=SCOOP[1], visible=False)]),
        sprite("crumbs", "feeding/crumbs.png", visible=False),
        sprite("yum", "feeding/yum.png", visible=False),
    ])
    tl = Timeline(fps=FPS)
    # Frame 0: the meal waits out of sight.
    tl.key("babySpoon", "position", 0, right_of_screen(BABY_SPOON_HOME))
    for name, home in TOOLS[2:]:
        tl.key(name, "position", 0, below(home))

    come = tl.animation("eatIn", 1, 46)
    come.track("babySpoon", "position", [(0, right_of_screen(BABY_SPOON_HOME), "inOut"), (30, list(BABY_SPOON_HOME))])
    come.show("babyGlass", 0)
    for i, (name, home) in enumerate(TOOLS[2:]):
        come.track(name, "position", [(i * 6, below(home), "inOut"), (28 + i * 6, list(home))])

    blink(tl.animation("spoonBlink", 95, 125), "babySpoon", BABY_SPOON_HOME, BABY_SPOON_REST_ANGLE)
    spoonful(tl.animation("spoonMove", 126, 246))
    blink(tl.animation("glassblink", 315, 345), "babyGlass", BABY_GLASS_HOME)
    drink(tl.animation("glassMove", 346, 456), "babyGlass", BABY_GLASS_HOME, GLASS_AT_MOUTH, "babyGlass/drink",
          GIRL_MOUTH)
    blink(tl.animation("feederBlink", 480, 510), "feeder", FEEDER_HOME)
    drink(tl.animation("feederMove", 511, 620), "feeder", FEEDER_HOME, BOTTLE_AT_MOUTH, "feeder/feederMilk",
          BOY_MOUTH)
    blink(tl.animation("food1", 680, 710), "food1", FOOD1_HOME)
    bites(tl.animation("foodMove1", 711, 775), "food1", FOOD1_AT_MOUTH, GIRL_MOUTH, "cookie")
    blink(tl.animation("food2", 805, 835), "food2", FOOD2_HOME)
    bites(tl.animation("foodMove2", 836, 900), "food2", FOOD2_AT_MOUTH, MUM_MOUTH, "cake")
    return Layout(root, tl)


def blink(a, tool, home, angle=0):
    """The tool's call to be taken: a hop, a swell and a warm glow, a second
    long, at rest at both ends."""
    a.track(tool, "position", [(0, list(home), "inOut"), (8, [home[0], home[1] + 14], "inOut"), (16, list(home))])
    a.track(tool, "rotation", [(0, angle, "inOut"), (6, angle - 6, "inOut"), (12, angle + 6, "inOut"),
                               (18, angle, "inOut"), (30, angle)])
    a.pulse(tool, amount=0.1, at=0, frames=16)
    a.track(tool, "color", [(16, [255, 255, 255], "inOut"), (23, [255, 236, 160], "inOut"), (30, [255, 255, 255])])


def enjoyed(a, mouth, at):
    """A little heart floats up from the mouth."""
    a.show("yum", at).hide("yum", at + 30)
    a.track("yum", "position", [(at, [mouth[0] + 26, mouth[1] + 10]), (at + 30, [mouth[0] + 40, mouth[1] + 70])])
    a.track("yum", "opacity", [(at, 255), (at + 20, 255), (at + 30, 0)])
    a.track("yum", "scale", [(at, 0.4, "inOut"), (at + 10, 1.1, "inOut"), (at + 30, 0.9)])


def spoonful(a):
    """Into the bowl, a spoonful up to the baby's mouth, gone, and home."""
    (bowl, bowl_angle), (mouth, mouth_angle) = SPOON_IN_BOWL, SPOON_AT_MOUTH
    a.track("babySpoon", "position", [(0, list(bowl), "inOut"), (6, [bowl[0], bowl[1] - 10], "inOut"),
                                      (12, list(bowl), "inOut"), (38, list(mouth), "inOut"), (44, [mouth[0] - 6, mouth[1]], "inOut"),
                                      (58, [mouth[0] - 6, mouth[1]], "inOut"), (68, [mouth[0] + 20, mouth[1] - 10], "inOut"),
                                      (96, list(BABY_SPOON_HOME))])
    a.track("babySpoon", "rotation", [(0, bowl_angle, "inOut"), (12, bowl_angle, "inOut"), (38, mouth_angle, "inOut"),
                                      (68, mouth_angle, "inOut"), (96, BABY_SPOON_REST_ANGLE)])
    a.show("babySpoon/spoonFood", 8).hide("babySpoon/spoonFood", 50)
    a.track("babySpoon/spoonFood", "scale", [(8, 0.3, "inOut"), (14, 1), (44, 1, "inOut"), (50, 0.2)])
    enjoyed(a, BOY_MOUTH, 52)


def drink(a, tool, home, pose, content, mouth):
    """The glass or bottle goes to the mouth, tips, empties, and goes home."""
    at, angle = pose
    a.track(tool, "position", [(0, list(at)), (80, list(at), "inOut"), (105, list(home))])
    a.track(tool, "rotation", [(0, 0, "inOut"), (12, angle), (76, angle, "inOut"), (90, 0)])
    a.track(content, "scale", [(12, [1, 1], "inOut"), (76, [1, 0.08])])
    a.hide(content, 77)
    enjoyed(a, mouth, 72)


def bites(a, food, at, mouth, picture):
    """Three bites and the food is gone, crumbs falling."""
    a.track(food, "position", [(0, list(at)), (36, list(at))])
    a.texture(food, f"feeding/{picture}Bite1.png", 10).texture(food, f"feeding/{picture}Bite2.png", 22)
    a.hide(food, 34)
    a.show("crumbs", 10).hide("crumbs", 44)
    a.track("crumbs", "position", [(10, [mouth[0] + 4, mouth[1] - 20]), (44, [mouth[0] + 8, mouth[1] - 110])])
    a.track("crumbs", "opacity", [(10, 255), (30, 255), (44, 0)])
    enjoyed(a, mouth, 34)
