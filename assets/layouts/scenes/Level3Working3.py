"""Play station 3, the two trampolines: the boy stands on the right one
("jump1"), the girl on the left one ("jump2"). "jump1" and "jump2" each
bounce their twin three times, the mat giving way at every landing, the
last bounce with a somersault; both end with the twins back at rest."""
from assetgen.layout import Layout, Timeline, node, sprite
from _play import FPS, moves, seat

RIGHT, LEFT = (740, 170), (265, 160)
BOY, GIRL = (740, 290), (265, 280)
JUMP = 114            # frames, inside the 2 s of each ride
HEIGHTS = (110, 140, 170)


def bounce(anim, twin, trampoline, at, flip):
    keys, squish, turn = [(0, (0, 0))], [(0, 1.0)], [(0, 0)]
    frame = 0
    for i, h in enumerate(HEIGHTS):
        up, down = frame + 17, frame + 34
        keys += [(up, (0, h), "inOut"), (down, (0, 0))]
        squish += [(down, 1.0), (down + 3, [1.05, 0.88]), (down + 6, 1.0)]
        if i == len(HEIGHTS) - 1:
            turn += [(frame + 2, 0, "inOut"), (down - 2, flip)]
        frame = down + 4
    keys.append((JUMP, (0, 0)))
    moves(anim, twin[0], keys, twin[1])
    anim.track(trampoline, "scale", [(f, v) for f, v in squish if f <= JUMP] + [(JUMP, 1.0)])
    anim.track(twin[0], "rotation", turn + [(JUMP, flip, "hold")])


def build():
    root = node("Level3Working3", children=[
        sprite("jump2", "play/trampoline.png", x=LEFT[0], y=LEFT[1], ax=0.5, ay=0),
        sprite("jump1", "play/trampoline.png", x=RIGHT[0], y=RIGHT[1], ax=0.5, ay=0),
        seat("baby2", "scenes/Level3Working3Baby2.csb", *GIRL, scale=0.4),
        seat("baby1", "scenes/Level3Working3Baby1.csb", *BOY, scale=0.4),
    ])
    tl = Timeline(fps=FPS)
    bounce(tl.animation("jump1", length=JUMP), ("baby1", BOY), "jump1", 0, 360)
    bounce(tl.animation("jump2", length=JUMP), ("baby2", GIRL), "jump2", 0, -360)
    return Layout(root, tl)
