"""Play station 2, the train: the engine pulls two open wagons, the boy in
the first and the girl in the second. "train" (8 s of the 8.5 s ride)
puffs, runs off to the left, comes back in from the right and stops at its
place, the wheels turning all the way; it starts and ends at rest."""
from assetgen.layout import Layout, Timeline, node, sprite
from _play import FPS, moves, seat

TRAIN = (735, 118)
WHEELS = (40, 95, 160, 236, 278, 344, 386)     # along the train's picture
BOY, GIRL = (777, 178), (882, 178)
RIDE = 480

# How far the train (and the twins in it) is from its place; "hold" jumps
# from off the left edge to off the right one while nothing shows.
TRACK = [(0, (0, 0)), (8, (6, 0)), (16, (0, 0)), (60, (-60, 0)), (110, (-280, 0)), (200, (-1100, 0), "hold"),
         (240, (480, 0)), (400, (50, 0), "inOut"), (440, (0, 0)), (448, (4, 0)), (456, (0, 0)), (RIDE, (0, 0))]
TURN = [(0, 0), (16, 0), (200, -2970, "hold"), (240, -2970), (440, -5400), (RIDE, -5400)]


def build():
    wheels = [sprite(f"wheel{i + 1}", "play/wheel.png", x=x, y=25) for i, x in enumerate(WHEELS)]
    root = node("Level3Working2", children=[
        sprite("rails", "play/rails.png", x=480, y=112),
        seat("baby1", "scenes/Level3Working2Baby1.csb", *BOY, scale=0.36),
        seat("baby2", "scenes/Level3Working2Baby2.csb", *GIRL, scale=0.36),
        sprite("train", "play/train.png", x=TRAIN[0], y=TRAIN[1], ax=0.5, ay=0, children=wheels + [
            sprite("smoke", "play/smoke.png", x=45, y=200, opacity=0)]),
    ])
    tl = Timeline(fps=FPS)
    ride = tl.animation("train", length=RIDE)
    moves(ride, "train", TRACK, TRAIN)
    moves(ride, "baby1", TRACK, BOY)
    moves(ride, "baby2", TRACK, GIRL)
    for w in wheels:
        ride.track(f"train/{w.name}", "rotation", TURN)
    # A puff of smoke from the chimney every second while the train runs:
    # it rises, grows and fades, then waits unseen for the next one.
    puffs = range(16, 420, 60)
    for prop, low, high in (("position", [45, 196], [20, 260]), ("opacity", 255, 0), ("scale", 0.5, 1.3)):
        keys = [(0, low if prop != "opacity" else 0, "hold")]
        for at in puffs:
            keys += [(at, low), (at + 40, high, "hold")]
        ride.track("train/smoke", prop, keys + [(RIDE, high)])
    return Layout(root, tl)
