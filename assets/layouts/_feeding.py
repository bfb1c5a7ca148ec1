"""Shared by the meal's layouts (scenes/Level4*.csb): where things stand in
the kitchen. All points are design-space points; the root, "Fruits" and
"Eating" sit at the origin, so the positions inside them are design-space
points too.

The family sits behind the counter: mum on the left, the big sister in the
middle, the baby in its high chair on the right. Their mouths are where the
food goes: the zones "dummy3", "dummy1" and "dummy2". The cereal bowl made at
the start goes to the baby ("spoonDummy") and is fed from there."""

FPS = 30

# The family: where each character's root stands, its scale, and its mouth.
MUM_AT, MUM_SCALE = (325, 175.5), 1.2
GIRL_AT, GIRL_SCALE = (565, 221), 1.3
BOY_AT, BOY_SCALE = (830, 224), 1.5
MUM_MOUTH = (325, 415)
GIRL_MOUTH = (565, 390)
BOY_MOUTH = (830, 335)

# The counter's top edge: everything lower stands on it or behind it.
COUNTER_TOP = 235

# The bowl: made in front of mum, then given to the baby.
BOWL_HOME = (390, 185)
BOWL_AT_BABY = (830, 205)
BOWL_OPENING = (390, 208)          # where the streams land while it is made

# The tools of the bowl, at rest.
JUG_HOME = (107, 234)
SUGAR_HOME = (200, 128)
CEREAL_HOME = (551, 187)
SPOON_HOME = (523, 90)
SPOON_REST_ANGLE = -10
KNIFE_HOME = (770, 100)

# The drink: fruits cut on the board go onto the plate ("tray"), then into
# the blender jar on its base, with milk; the shake is poured into the glass.
BOARD = (610, 150)
FRUIT_ON_BOARD = (610, 192)
TRAY_HOME = (435, 155)
TRAY_SIZE = (170, 56)
MILK_HOME = (435, 135)
MACHINE = (192, 180)
JAR_HOME = (177, 305)
JAR_TOP = (182, 380)
GLASS_HOME = (340, 150)

# The meal: the tools' homes as the game sends them back.
BABY_SPOON_HOME = (894, 143)
BABY_SPOON_REST_ANGLE = -15
BABY_GLASS_HOME = (487, 165)
FEEDER_HOME = (131, 195)
FOOD1_HOME = (327, 130)
FOOD2_HOME = (261, 153)

OFF_LEFT = -220
OFF_RIGHT = 1120
OFF_DOWN = -160


def below(p, y=OFF_DOWN):
    return [p[0], y]


def left_of_screen(p):
    return [OFF_LEFT, p[1]]


def right_of_screen(p):
    return [OFF_RIGHT, p[1]]
