"""Shared by the diaper change's layouts (scenes/Level1*.csb): where things
stand in the scene, and the twins' skeleton.

Each baby lies on its back on the changing mat, head up, legs spread. Its
root's origin is the baby's middle; the game places that at BABY_HERE. The
skins the game changes hang on centerBone/bodyBone/diperBone, drawn over the
bare bottom in this order: dirt, powder, cream, the dirty diaper, the new
diaper."""
from assetgen.layout import Layout, Timeline, bone, node, sprite

BABY_HERE = (273.51, 211.52)
# The diaper area in design space: the dirty diaper's rest place (the game's
# "itemDrop" home) and the middle of the care zone "dummy".
DIAPER_AT = (281, 85)
CARE_ZONE = (281, 95)
DIAPER_BONE = (DIAPER_AT[0] - BABY_HERE[0], DIAPER_AT[1] - BABY_HERE[1])

BODY = "centerBone/bodyBone"
TORSO = f"{BODY}/torsoBone"
ARM_REST = 34     # degrees each arm lies away from the body
LEG_REST = 60     # degrees each leg is spread


def baby(name, head, shirt):
    diaper_area = [
        sprite("bottom", "diaper/bottom.png"),
        sprite("babyDirt", "diaper/dirt.png", y=-4),
        sprite("babyPowder", "diaper/powderSkin.png", opacity=0),
        sprite("babyCareem", "diaper/creamSkin.png", opacity=0),
        sprite("dirtyDiper", "diaper/dirtyDiaper.png"),
        sprite("diper", "diper/1.png", visible=False),
    ]
    root = bone("centerBone", children=[
        bone("bodyBone", children=[
            bone("legLBone", x=-46, y=-118, rot=LEG_REST, children=[
                sprite("leg", "diaper/babyLeg.png", ax=0.5, ay=0.94)]),
            bone("legRBone", x=46, y=-118, rot=-LEG_REST, children=[
                sprite("leg", "diaper/babyLeg.png", ax=0.5, ay=0.94, sx=-1)]),
            bone("torsoBone", children=[
                bone("armLBone", x=-70, y=66, rot=ARM_REST, children=[
                    sprite("arm", "diaper/babyArm.png", ax=0.5, ay=0.92)]),
                bone("armRBone", x=70, y=66, rot=-ARM_REST, children=[
                    sprite("arm", "diaper/babyArm.png", ax=0.5, ay=0.92, sx=-1)]),
                sprite("torso", shirt, y=0),
                bone("headBone", y=86, children=[sprite("head", head, y=76)]),
            ]),
            bone("diperBone", x=DIAPER_BONE[0], y=DIAPER_BONE[1], children=diaper_area),
        ]),
    ])
    layout_root = node(name, children=[root])

    tl = Timeline(fps=60)
    tl.animation("Breathing", length=120).breathing(TORSO, amount=0.03)
    wave = tl.animation("ani1", length=150)
    wave.swing(f"{TORSO}/armRBone", [-ARM_REST, -120, -95, -125, -95, -ARM_REST])
    wave.swing(f"{TORSO}/headBone", [0, 7, -5, 0], at=0, frames=150)
    wave.swing(f"{BODY}/legLBone", [LEG_REST, LEG_REST + 12, LEG_REST, LEG_REST + 12, LEG_REST], at=20, frames=110)
    wave.swing(f"{BODY}/legRBone", [-LEG_REST, -LEG_REST - 12, -LEG_REST, -LEG_REST - 12, -LEG_REST], at=30,
               frames=110)
    return Layout(layout_root, tl)
