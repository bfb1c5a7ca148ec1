"""The bath panel of the room cleaning ("Spa" in scenes/Level2.csb): the
front of the tub the baby sits in, the soap on its dish, the shower on the
bath mat, the towel on its stool, the held shower and towel (hidden until
grabbed) and the invisible area over the baby's head that all three rub.

The timeline's frame axis: the tools wait below the screen at frame 0,
"itemsIn" brings them to their places, "soap", "shower" and "towel" make the
next tool bounce as a hint, and frame 185 is every tool at rest (the game
pauses there while a tool is held). The held shower and towel have no
tracks, so no animation moves what the finger holds."""
from assetgen.layout import Layout, Timeline, node, particle, sprite

SOAP = (768, 135)
SHOWER = (532, 95)
TOWEL = (167, 120)
BELOW = -90
FACE_AREA = (480, 420)


def build():
    root = node("Level2Spa", w=960, h=640, children=[
        sprite("tub", "cleaning/tub.png", x=480, y=236),
        sprite("bathMat", "cleaning/bathMat.png", x=SHOWER[0], y=80),
        sprite("stool", "cleaning/stool.png", x=TOWEL[0], y=48),
        sprite("soapDish", "cleaning/soapDish.png", x=SOAP[0], y=108),
        sprite("soap", "cleaning/soap.png", x=SOAP[0], y=SOAP[1]),
        sprite("shower", "cleaning/shower.png", x=SHOWER[0], y=SHOWER[1]),
        sprite("towel", "cleaning/towel.png", x=TOWEL[0], y=TOWEL[1]),
        # Held above the finger, so the water falls on the face the finger rubs.
        sprite("shower1", "cleaning/showerHand.png", x=SHOWER[0], y=SHOWER[1], ay=-0.3, visible=False, children=[
            particle("showerParticles", "particles/showerDrops.plist", x=50, y=10)]),
        sprite("towel1", "cleaning/towelHand.png", x=TOWEL[0], y=TOWEL[1], visible=False),
        node("dummySpa", x=FACE_AREA[0], y=FACE_AREA[1], w=230, h=210, ax=0.5, ay=0.5),
    ])

    tl = Timeline(fps=60)
    tools = [("soap", SOAP), ("shower", SHOWER), ("towel", TOWEL)]
    for name, home in tools:
        tl.key(name, "position", 0, [home[0], BELOW])
    items_in = tl.animation("itemsIn", 1, 90)
    for i, (name, home) in enumerate(tools):
        items_in.track(name, "position", [(i * 12, [home[0], BELOW], "inOut"), (40 + i * 12, [home[0], home[1] + 14],
                                                                               "inOut"), (52 + i * 12, list(home))])

    def bounce(anim, name):
        anim.track(name, "scale", [(0, 1, "inOut"), (12, [1.18, 0.86], "inOut"), (24, [0.92, 1.12], "inOut"),
                                   (34, 1, "inOut"), (anim.length, 1)])
        anim.track(name, "rotation", [(0, 0, "inOut"), (10, -8, "inOut"), (22, 8, "inOut"), (34, 0, "inOut"),
                                      (anim.length, 0)])

    bounce(tl.animation("soap", 91, 140), "soap")
    bounce(tl.animation("shower", 141, 180), "shower")
    bounce(tl.animation("towel", 190, 230), "towel")
    return Layout(root, tl)
