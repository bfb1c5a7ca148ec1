"""Shared by the room cleaning's layouts (scenes/Level2*.csb): where things
stand in the room and in the bath, and the twins' sitting skeleton.

Each baby sits with its seat at its root's origin. The skins the bath
changes hang on centerBone/bodyBone/faceBone (and its hairBone), drawn over
the head in this order: the dirt, the foam, the drops. At set-up the babies
are dirty from play; only the baby being bathed changes."""
from assetgen.layout import Layout, Timeline, bone, node, sprite

# The room.
BOY_IN_ROOM = (600, 232)
GIRL_IN_ROOM = (728, 232)
ROOM_SCALE = 0.56
BOY_BACK = (590, 262)
GIRL_BACK = (700, 262)
BACK_SCALE = 0.46
GRID_HERE = (905, 320)
GRID_AWAY = (1080, 320)
WIPER_HOME = (445, 150)
WIPER_AWAY = (424, -380)
BOX = (840, 120)

# The bath: the baby being bathed sits in the tub, the other waits beside it.
IN_TUB = (480, 212)
TUB_SCALE = 1.0
WAITING_RIGHT = (850, 210)
WAITING_LEFT = (110, 210)
WAIT_SCALE = 0.5

BODY = "centerBone/bodyBone"
FACE = f"{BODY}/faceBone"
HEAD_AT = 66          # the head's middle above the face bone
ARM_REST = 28


def baby(name, head):
    face = bone("faceBone", y=136, children=[
        sprite("head", head, y=HEAD_AT),
        sprite("faceDust", "cleaning/faceDust.png", y=HEAD_AT),
        bone("hairBone", y=HEAD_AT + 48, children=[
            sprite("hairDust", "cleaning/hairDust.png", y=4),
            sprite("faceSoap2", "cleaning/faceSoap2.png", y=14, opacity=0),
        ]),
        sprite("faceSoap1", "cleaning/faceSoap1.png", y=HEAD_AT, opacity=0),
        sprite("faceDrops", "cleaning/faceDrops.png", y=HEAD_AT, opacity=0),
    ])
    body = bone("bodyBone", children=[
        bone("legLBone", x=-34, y=22, rot=62, children=[sprite("leg", "diaper/babyLeg.png", ax=0.5, ay=0.94)]),
        bone("legRBone", x=34, y=22, rot=-62, children=[
            sprite("leg", "diaper/babyLeg.png", ax=0.5, ay=0.94, sx=-1)]),
        bone("armLBone", x=-58, y=118, rot=ARM_REST, children=[
            sprite("arm", "diaper/babyArm.png", ax=0.5, ay=0.92)]),
        bone("armRBone", x=58, y=118, rot=-ARM_REST, children=[
            sprite("arm", "diaper/babyArm.png", ax=0.5, ay=0.92, sx=-1)]),
        sprite("torso", f"diaper/{'boy' if 'Boy' in name else 'girl'}Shirt.png", y=0, ay=0, sx=0.8, sy=0.82),
        face,
    ])
    root = node(name, children=[bone("centerBone", children=[body])])

    tl = Timeline(fps=60)
    tl.animation("Breathing", length=120).breathing(BODY, amount=0.03)
    wave = tl.animation("ani1", length=150)
    wave.swing(f"{BODY}/armRBone", [-ARM_REST, -130, -100, -135, -100, -ARM_REST])
    wave.swing(FACE, [0, 8, -6, 0], at=0, frames=150)
    # A little hop on the way back to the wall.
    back = tl.animation("back", length=90)
    back.track("centerBone", "position", [(0, [0, 0], "inOut"), (20, [0, 26], "inOut"), (40, [0, 0], "inOut"),
                                           (60, [0, 18], "inOut"), (80, [0, 0])])
    back.swing(f"{BODY}/armLBone", [ARM_REST, 120, ARM_REST, 120, ARM_REST], at=0, frames=80)
    back.swing(f"{BODY}/armRBone", [-ARM_REST, -120, -ARM_REST, -120, -ARM_REST], at=0, frames=80)
    return Layout(root, tl)
