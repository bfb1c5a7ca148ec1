"""The main menu's family: each member is a little skeleton standing on its
feet at the root's origin, with bones "body", "body/armL", "body/armR" and
"body/head" and the head's skin "face". The same three animations for all:
"Breathing" (the body swells gently, twice), "ani1" (a wave, or the cradle
rocking, or the baby in the high chair clapping) and "ani2" (a blink, a head
tilt and a little hop)."""
from assetgen.layout import Layout, Timeline, bone, node, sprite

ARM_REST = 12  # degrees each arm hangs away from the body
BABY_ARM_REST = 30


def person(name, torso, head, blink, arm, shoulder_dx, shoulder_y, neck_y):
    root = node(name, children=[
        bone("body", children=[
            bone("armL", x=-shoulder_dx, y=shoulder_y, rot=ARM_REST, children=[
                sprite("skin", arm, ax=0.5, ay=0.93)]),
            bone("armR", x=shoulder_dx, y=shoulder_y, rot=-ARM_REST, children=[
                sprite("skin", arm, ax=0.5, ay=0.93)]),
            sprite("torso", torso, ax=0.5, ay=0),
            bone("head", y=neck_y, children=[sprite("face", head, ax=0.5, ay=0.06)]),
        ]),
    ])
    tl = Timeline(fps=60)
    tl.animation("Breathing", length=150).breathing("body", amount=0.025, cycles=2)
    wave = tl.animation("ani1", length=120)
    wave.swing("body/armR", [-ARM_REST, -150, -118, -150, -118, -150, -ARM_REST])
    gestures(tl, head, blink)
    return Layout(root, tl)


def baby_in_cradle(name):
    root = node(name, children=[
        bone("body", children=[
            bone("head", x=-28, y=70, children=[sprite("face", "mainMenu/babyHead.png", ax=0.5, ay=0.1)]),
            bone("armR", x=26, y=78, rot=-150, children=[sprite("skin", "mainMenu/babyArm.png", ax=0.5, ay=0.93)]),
            sprite("cradle", "mainMenu/cradle.png", ax=0.5, ay=0),
        ]),
    ])
    tl = Timeline(fps=60)
    tl.animation("Breathing", length=150).breathing("body/head", amount=0.05, cycles=2)
    rock = tl.animation("ani1", length=120)
    rock.swing("body", [0, 7, -7, 6, -6, 0])
    gestures(tl, "mainMenu/babyHead.png", "mainMenu/babyHeadBlink.png", hop=False)
    tl.animations[-1].swing("body/armR", [-150, -120, -165, -120, -150])
    return Layout(root, tl)


def baby_in_high_chair(name):
    """The menu's baby sitting up in a high chair: the root is the seat, the
    chair stands behind the baby and does not move with it."""
    root = node(name, children=[
        sprite("chair", "feeding/highChair.png", y=-64, ax=0.5, ay=0),
        bone("body", children=[
            bone("armL", x=-30, y=56, rot=BABY_ARM_REST, children=[
                sprite("skin", "mainMenu/babyArm.png", ax=0.5, ay=0.93)]),
            bone("armR", x=30, y=56, rot=-BABY_ARM_REST, children=[
                sprite("skin", "mainMenu/babyArm.png", ax=0.5, ay=0.93)]),
            sprite("torso", "feeding/babyBody.png", ax=0.5, ay=0),
            bone("head", y=64, children=[sprite("face", "mainMenu/babyHead.png", ax=0.5, ay=0.1)]),
        ]),
    ])
    tl = Timeline(fps=60)
    tl.animation("Breathing", length=150).breathing("body", amount=0.03, cycles=2)
    clap = tl.animation("ani1", length=120)
    clap.swing("body/armL", [BABY_ARM_REST, 150, 120, 150, 120, 150, BABY_ARM_REST])
    clap.swing("body/armR", [-BABY_ARM_REST, -150, -120, -150, -120, -150, -BABY_ARM_REST])
    clap.track("body", "position", [(0, [0, 0], "inOut"), (30, [0, 8], "inOut"), (60, [0, 0], "inOut"),
                                    (90, [0, 8], "inOut"), (120, [0, 0])])
    gestures(tl, "mainMenu/babyHead.png", "mainMenu/babyHeadBlink.png")
    return Layout(root, tl)


def gestures(tl, head, blink, hop=True):
    a = tl.animation("ani2", length=120)
    face = "body/head/face"
    a.texture(face, blink, at=14).texture(face, head, at=24)
    a.texture(face, blink, at=84).texture(face, head, at=94)
    a.swing("body/head", [0, 9, -7, 0], at=0, frames=120)
    if hop:
        a.track("body", "position", [(36, [0, 0], "inOut"), (50, [0, 16], "inOut"), (64, [0, 0])])
    return a
