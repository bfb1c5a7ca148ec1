"""The engine's demo scene: a nursery with a title that drops in, the baby
(breathing, waving, a skeleton whose shirt skin can be swapped), a bee flying
across, a pulsing heart, a rattle that moves to the baby and back, sparkles
and a progress bar."""
from assetgen.layout import Layout, Timeline, include, load, node, particle, progress_bar, sprite

TITLE_REST = (480, 572)
RATTLE_HOME = (820, 190)
BEE_START, BEE_END = (-80, 480), (1040, 440)


def build():
    root = node("DemoScene", w=960, h=640, children=[
        sprite("background", "demo/background.png", x=480, y=320),
        sprite("title", "demo/title.png", x=TITLE_REST[0], y=TITLE_REST[1], z=2),
        node("baby", x=250, y=80, scale=0.9, children=include("demo/Character.csb")),
        particle("stars", "particles/demoStars.plist", x=600, y=120),
        sprite("rattle", "demo/rattle.png", x=RATTLE_HOME[0], y=RATTLE_HOME[1]),
        sprite("heart", "demo/heart.png", x=880, y=560),
        sprite("bee", "demo/bee.png", x=BEE_START[0], y=BEE_START[1], z=3),
        sprite("progressBack", "demo/progressBack.png", x=480, y=36, children=[
            progress_bar("progress", "demo/progressBar.png", x=210, y=22, percent=0)]),
    ])

    tl = Timeline(fps=60)
    tl.animation("titleIn", length=45).drops_in("title", to=TITLE_REST, height=260)
    # The baby's own animations, played on the embedded copy.
    tl.embed(load("demo/Character.csb"), under="baby")
    pulse = tl.animation("pulse", length=40)
    pulse.pulse("heart", amount=0.18, times=2)
    pulse.key("heart", "color", 0, [255, 255, 255]).key("heart", "color", 20, [255, 190, 215]) \
         .key("heart", "color", 40, [255, 255, 255])
    tl.animation("flyAcross", length=240).fly_across("bee", BEE_START, BEE_END, bob=18, bobs=3)
    tl.animation("toolMove", length=100).to_point_and_back(
        "rattle", RATTLE_HOME, (420, 250), go=30, stay=40, back=30, wiggle=15)
    return Layout(root, tl)
