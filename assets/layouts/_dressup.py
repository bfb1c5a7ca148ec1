"""Shared by the dress-up's layouts (scenes/DressUp*.csb): where things stand
in the scene and the babies' skeletons.

Each baby stands facing the child; its root's origin is the middle of its
hips. The skins the wardrobe dresses hang on the bones the game walks
("centerBone", "bodyBone", ...); every skin picture is centred on its bone
(assets/pictures/_dressup_art.py draws them so), so the sprites keep the
default centre anchor. The front figures have the whole body; the room
figures are the same babies seen in the mirror, from the hips up, so they
have no legs, trousers, shoes or skirt."""
from assetgen.layout import Layout, Timeline, bone, sprite

# Design-space places (the scene's root sits at the origin).
FRONT = (430, 215)            # the front figure in view
FRONT_AWAY_LEFT = (-260, 215)
FRONT_AWAY_RIGHT = (1220, 215)
MIRROR = (190, 300)           # the room figures' hips, behind the mirror's shelf
MIRROR_SCALE = 0.62

# Bone places in the figure (y up, the hips at the origin).
SHOULDER = (52, 108)
ARM_TURN = 12
NECK = (0, 118)
HEAD_CENTRE = (0, 62)         # from the neck
HIP = (22, -6)
KNEE = (0, -58)
ANKLE = (0, -56)

BODY = "centerBone/bodyBone"
FACE = f"{BODY}/faceBone"


def arm(name, side, skins=()):
    x, y = SHOULDER
    return bone(name, x=side * x, y=y, rot=-side * ARM_TURN, children=[
        sprite("arm", "DressUp/body/arm.png"), *skins])


def boy_upper(front):
    """The boy from the hips up: arms with sleeves, shirt (and trousers on the
    front figure), head with eyes and hair."""
    dress = [sprite("upperDress", "DressUp/base/boyVest.png")]
    if front:
        dress.insert(0, bone("pentBone", children=[sprite("pent2", None), sprite("pent1", "DressUp/base/boyShorts.png")]))
    return bone("bodyBone", children=[
        arm("leftSholderBone", -1, [sprite("leftSleeve", None)]),
        arm("rightSholderBone", 1, [sprite("rightSleeve", None)]),
        bone("dressBone", children=dress),
        bone("faceBone", x=NECK[0], y=NECK[1], children=[
            sprite("head", "DressUp/body/head.png", x=HEAD_CENTRE[0], y=HEAD_CENTRE[1]),
            sprite("eyes", "DressUp/body/eyesOpen.png", x=HEAD_CENTRE[0], y=HEAD_CENTRE[1]),
            bone("hairBone", x=HEAD_CENTRE[0], y=HEAD_CENTRE[1], children=[
                sprite("hair", "DressUp/base/boyHair.png"),
                sprite("hairCap", None, visible=False)]),
        ]),
    ])


def girl_upper(front):
    dress = [sprite("upperDress", "DressUp/base/girlVest.png")]
    if front:
        dress.insert(0, bone("lowerDressBone", children=[sprite("lowerDress", "DressUp/base/girlBloomers.png")]))
    return bone("bodyBone", children=[
        arm("leftArmBone", -1),
        arm("rightArmBone", 1),
        bone("upperDressBone", children=dress),
        bone("faceBone", x=NECK[0], y=NECK[1], children=[
            sprite("head", "DressUp/body/head.png", x=HEAD_CENTRE[0], y=HEAD_CENTRE[1]),
            bone("hairBone", x=HEAD_CENTRE[0], y=HEAD_CENTRE[1], children=[
                sprite("hair1", "DressUp/base/girlHair.png"),
                sprite("hairPin", None, visible=False)]),
            bone("closeEyeBone", x=HEAD_CENTRE[0], y=HEAD_CENTRE[1], children=[
                sprite("eyes", "DressUp/body/girlEyesOpen.png"),
                sprite("glasses", None, visible=False)]),
        ]),
    ])


def boy_leg(side, leg, leg1, foot, shoe, picture):
    return bone(leg, x=side * HIP[0], y=HIP[1], children=[
        sprite("leg", "DressUp/body/leg.png"),
        bone(leg1, x=KNEE[0], y=KNEE[1], children=[
            bone(foot, x=ANKLE[0], y=ANKLE[1], children=[sprite(shoe, picture)])])])


def girl_leg(side, leg, leg1, shoe, picture):
    # Her feet have no bone of their own: the shoe hangs at the end of the shin.
    return bone(leg, x=side * HIP[0], y=HIP[1], children=[
        sprite("leg", "DressUp/body/leg.png"),
        bone(leg1, x=KNEE[0], y=KNEE[1], children=[sprite(shoe, picture, x=ANKLE[0], y=ANKLE[1])])])


def boy(name, front):
    children = [boy_upper(front)]
    if front:
        children[:0] = [boy_leg(-1, "leftLegBone", "leftLeg1Bone", "leftFootBone", "leftShoe", "DressUp/body/footL.png"),
                        boy_leg(1, "rightLegBone", "rightLeg1Bone", "rightFootBone", "rightShoe",
                                "DressUp/body/footR.png")]
    return figure(name, children, front, boy_animations)


def girl(name, front):
    children = [girl_upper(front)]
    if front:
        children[:0] = [girl_leg(-1, "leftLegBone", "leftLeg1Bone", "leftShoe", "DressUp/body/footL.png"),
                        girl_leg(1, "rightlegBone", "rightLeg1Bone", "rightShoe", "DressUp/body/footR.png")]
    return figure(name, children, front, girl_animations)


def figure(name, children, front, animations):
    from assetgen.layout import node
    root = node(name, children=[bone("centerBone", children=children)])
    tl = Timeline(fps=60)
    tl.animation("Breathing", length=120).breathing(BODY, amount=0.02)
    animations(tl, front)
    return Layout(root, tl)


def wiggle(tl, name, front, arms):
    """A happy wiggle of the whole body with both arms up: a new top or bottom."""
    a = tl.animation(name, length=70)
    a.swing(BODY, [0, 5, -5, 4, -3, 0])
    left, right = arms
    a.swing(f"{BODY}/{left}", [ARM_TURN, 60, 40, 60, ARM_TURN])
    a.swing(f"{BODY}/{right}", [-ARM_TURN, -60, -40, -60, -ARM_TURN])
    return a


def head_shake(tl, name):
    tl.animation(name, length=60).swing(FACE, [0, 9, -9, 6, -4, 0])


def hop(tl, name, front, legs):
    """A little jump (and a kick of both legs on the front figure): new shoes."""
    a = tl.animation(name, length=50)
    a.track("centerBone", "position", [(0, [0, 0], "inOut"), (14, [0, 18], "inOut"), (28, [0, 0], "inOut"),
                                       (36, [0, 8], "inOut"), (46, [0, 0])])
    if front:
        a.swing(f"centerBone/{legs[0]}", [0, 16, 0], at=0, frames=28)
        a.swing(f"centerBone/{legs[1]}", [0, -16, 0], at=0, frames=28)


def boy_animations(tl, front):
    wiggle(tl, "ani1", front, ("leftSholderBone", "rightSholderBone"))
    head_shake(tl, "hairs")
    cap = tl.animation("cap", length=50)   # the cap is tipped: the head nods and the hair lifts
    cap.swing(FACE, [0, -8, 0, -4, 0])
    cap.track(f"{FACE}/hairBone", "position", [(0, list(HEAD_CENTRE), "inOut"), (12, [0, HEAD_CENTRE[1] + 10], "inOut"),
                                               (26, list(HEAD_CENTRE))])
    hop(tl, "shoe", front, ("leftLegBone", "rightLegBone"))


def girl_animations(tl, front):
    wiggle(tl, "ani1", front, ("leftArmBone", "rightArmBone"))
    head_shake(tl, "hair")
    glasses = tl.animation("glasses", length=50)  # she peers through them
    glasses.pulse(f"{FACE}/closeEyeBone", amount=0.12, times=2)
    glasses.swing(FACE, [0, 5, 0], at=0, frames=50)
    hop(tl, "shoe", front, ("leftLegBone", "rightlegBone"))
