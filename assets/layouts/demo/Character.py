"""The demo's baby: a skeleton of bones with sprite skins. The origin is
between the feet. Its timeline breathes, waves and gets sleepy; a scene that
embeds the baby (include) can play these on its copy."""
from assetgen.layout import Layout, Timeline, bone, node, sprite

BODY = "centerBone/bodyBone"
ARM_REST = 10          # degrees each arm hangs away from the body


def build():
    root = node("character", children=[
        bone("centerBone", children=[
            sprite("legs", "demo/legs.png", y=45),
            bone("bodyBone", y=80, children=[
                # Arms first, so the shirt's sleeves cover the shoulders.
                bone("armLeftBone", x=-62, y=80, rot=ARM_REST, children=[
                    sprite("armLeft", "demo/arm.png", ax=0.5, ay=0.9)]),
                bone("armRightBone", x=62, y=80, rot=-ARM_REST, children=[
                    sprite("armRight", "demo/arm.png", ax=0.5, ay=0.9)]),
                sprite("shirt", "demo/shirtRed.png", y=60),
                bone("headBone", y=118, children=[
                    sprite("head", "demo/head.png", y=68)]),
            ]),
        ]),
    ])

    tl = Timeline(fps=60)
    tl.animation("Breathing", length=120).breathing(BODY, amount=0.03)
    wave = tl.animation("wave", length=90)
    wave.swing(f"{BODY}/armRightBone", [-ARM_REST, -140, -115, -150, -115, -140, -ARM_REST])
    sleepy = tl.animation("sleepy", length=120)
    head = f"{BODY}/headBone/head"
    sleepy.texture(head, "demo/headSleepy.png", at=0).texture(head, "demo/head.png", at=110)
    sleepy.swing(f"{BODY}/headBone", [0, 8, 8, 0], at=0, frames=120)
    return Layout(root, tl)
