"""Shared by the playground's layouts (scenes/Level3*.csb): the twins as
they play, and the moves every station's ride is made of.

Each twin is a little skeleton whose origin is its bottom, where it sits on
a swing, a wagon, a car seat or the slide, or stands on a trampoline (the
feet reach 34 points below at the scale the stations use). The skeleton is
drawn at the diaper change's size and scaled down by the station. The
twins' own timelines move only the bones below "body"; the stations' rides
move the twin's node itself, so the two never fight over a property."""
import math

from assetgen.layout import Layout, Timeline, bone, node, sprite

FPS = 60
ARM_REST = 18          # degrees each arm hangs away from the body
HAND_AT_MOUTH = 111    # the right arm's turn that brings the hand to the mouth

LOOKS = {
    # head, blinking head, eating head, shirt, legs, snack
    "boy": ("diaper/boyHead.png", "play/boyHeadBlink.png", "play/boyHeadEat.png", "diaper/boyShirt.png",
            "play/boyLegs.png", "play/cookie.png"),
    "girl": ("diaper/girlHead.png", "play/girlHeadBlink.png", "play/girlHeadEat.png", "diaper/girlShirt.png",
             "play/girlLegs.png", "play/iceCream.png"),
}

BODY = "body"
FACE = "body/head/face"
SNACK = "body/armR/snack"


def twin(name, look):
    head, blink, eat, shirt, legs, snack = LOOKS[look]
    root = node(name, children=[
        bone("body", children=[
            bone("armL", x=-70, y=150, rot=ARM_REST, children=[
                sprite("skin", "diaper/babyArm.png", ax=0.5, ay=0.92)]),
            sprite("legs", legs, ax=0.5, ay=1, y=24),
            sprite("torso", shirt, ax=0.5, ay=0),
            bone("head", y=150, children=[sprite("face", head, ax=0.5, ay=0.06)]),
            bone("armR", x=70, y=150, rot=-ARM_REST, children=[
                sprite("skin", "diaper/babyArm.png", ax=0.5, ay=0.92, sx=-1),
                sprite("snack", snack, y=-80, rot=ARM_REST, visible=False)]),
        ]),
    ])

    tl = Timeline(fps=FPS)
    # Frame 0, the start of "Breathing", is the twin at rest.
    tl.animation("Breathing", length=180).breathing(BODY, amount=0.03, cycles=2)

    wave = tl.animation("ani1", length=140)
    wave.swing("body/armR", [-ARM_REST, -150, -118, -150, -118, -150, -ARM_REST])
    wave.swing("body/head", [0, 8, -4, 8, 0])

    nod = tl.animation("ani2", length=120)
    nod.texture(FACE, blink, at=16).texture(FACE, head, at=26)
    nod.texture(FACE, blink, at=80).texture(FACE, head, at=90)
    nod.swing("body/head", [0, -9, 7, 0])
    nod.swing("body/armL", [ARM_REST, 70, 40, 70, ARM_REST], at=20, frames=90)

    munch = tl.animation("eat", length=120)
    munch.show(SNACK, at=0).hide(SNACK, at=104)
    munch.track("body/armR", "rotation", [(0, -ARM_REST, "inOut"), (24, HAND_AT_MOUTH), (80, HAND_AT_MOUTH, "inOut"),
                                          (104, -ARM_REST)])
    # The snack stays upright in the hand whatever the arm's turn.
    munch.track(SNACK, "rotation", [(0, ARM_REST, "inOut"), (24, -HAND_AT_MOUTH + 10), (80, -HAND_AT_MOUTH + 10, "inOut"),
                                    (104, ARM_REST)])
    for at in (28, 52):
        munch.texture(FACE, eat, at=at).texture(FACE, head, at=at + 12)
    munch.texture(FACE, eat, at=76).texture(FACE, head, at=88)
    return Layout(root, tl)


def seat(name, file, x, y, scale=0.38, z=0):
    """A twin's node in a station, its skeleton copied from the twin's own file."""
    from assetgen.layout import include
    return node(name, x=x, y=y, scale=scale, z=z, children=include(file))


def moves(anim, path, keys, base=(0, 0)):
    """Position keys given as offsets from a base point: (frame, (dx, dy)[, ease])."""
    anim.track(path, "position", [(k[0], [base[0] + k[1][0], base[1] + k[1][1]]) + tuple(k[2:]) for k in keys])


def sampled(anim, path, prop, fn, first, last, step=4):
    """A property sampled from fn(frame) every `step` frames from `first` to `last`."""
    frames = list(range(first, last, step)) + [last]
    anim.track(path, prop, [(f, fn(f)) for f in frames])


def arc_point(pivot, radius, angle):
    """Where a point hanging `radius` below `pivot` is when turned `angle` degrees clockwise."""
    a = math.radians(angle)
    return [round(pivot[0] - radius * math.sin(a), 2), round(pivot[1] - radius * math.cos(a), 2)]
