"""Play station 4, the car: the boy drives, the girl sits behind him, both
inside "carBack" so they go wherever the car goes. "carMove" (7 s of the
7.3 s ride) starts the engine with a shake and a puff, drives off to the
right, comes back in from the left and stops at its place with a little
bounce; it starts and ends at rest."""
from assetgen.layout import Layout, Timeline, node, sprite
from _play import FPS, seat

CAR = (560, 235)
RIDE = 420
WHEELS = (("wheelBack", 92), ("wheelFront", 326))

TRACK = [(0, [560, 235]), (6, [560, 238]), (12, [560, 234]), (18, [560, 238]), (24, [560, 235]),
         (30, [560, 235]), (70, [600, 235]), (110, [720, 235]), (190, [1400, 235], "hold"),
         (220, [-250, 235]), (330, [480, 235], "inOut"), (370, [560, 235]), (380, [560, 241], "inOut"),
         (392, [560, 235]), (RIDE, [560, 235])]
TURN = [(0, 0), (30, 0), (190, 1350, "hold"), (220, 1350), (370, 2610), (RIDE, 2610)]


def build():
    car = node("carBack", x=CAR[0], y=CAR[1], w=420, h=250, ax=0.5, ay=0, children=[
        seat("baby2", "scenes/Level3Working4Baby2.csb", 150, 100, scale=0.36),
        seat("baby1", "scenes/Level3Working4Baby1.csb", 255, 100, scale=0.36),
        sprite("carBody", "play/car.png", x=210, y=20, ax=0.5, ay=0),
        *[sprite(name, "play/carWheel.png", x=x, y=34) for name, x in WHEELS],
        sprite("puff", "play/smoke.png", x=-20, y=40, scale=0.6, opacity=0),
    ])
    root = node("Level3Working4", children=[
        sprite("road", "play/road.png", x=480, y=230),
        car,
    ])
    tl = Timeline(fps=FPS)
    drive = tl.animation("carMove", length=RIDE)
    drive.track("carBack", "position", TRACK)
    for name, _ in WHEELS:
        drive.track(f"carBack/{name}", "rotation", TURN)
    drive.track("carBack/puff", "opacity", [(0, 0), (4, 255), (40, 0)])
    drive.track("carBack/puff", "position", [(0, [-10, 40]), (40, [-60, 70])])
    drive.track("carBack/puff", "scale", [(0, 0.4), (40, 1.0)])
    return Layout(root, tl)
