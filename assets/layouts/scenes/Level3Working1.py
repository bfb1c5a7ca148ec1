"""Play station 1, the swing: the girl sits on the seat ("swingUpperfrnt",
the ropes and the seat in front of her), and "move" swings both about the
top bar, higher and higher and back to rest, in the 3.5 s the ride lasts.
The frame before and after "move" is the swing at rest, so a ride played
again starts where the last one ended."""
import math

from assetgen.layout import Layout, Timeline, node, sprite
from _play import FPS, arc_point, sampled, seat

PIVOT = (480, 516)
ROPE = 234              # from the top bar down to where the girl sits
SWINGS = 2.5            # swings to and fro in one ride
MOVE = 192              # frames


def angle(frame):
    t = frame / MOVE
    return round(32 * math.sin(math.pi * t) * math.sin(2 * math.pi * SWINGS * t), 2)


def build():
    root = node("Level3Working1", children=[
        sprite("swingFrame", "play/swingFrame.png", x=480, y=130, ax=0.5, ay=0),
        seat("baby2", "scenes/Level3Working1Baby2.csb", PIVOT[0], PIVOT[1] - ROPE, scale=0.42),
        sprite("swingUpperfrnt", "play/swingSeat.png", x=PIVOT[0], y=PIVOT[1], ax=0.5, ay=1 - 8 / 280),
    ])
    tl = Timeline(fps=FPS)
    move = tl.animation("move", length=MOVE)
    sampled(move, "swingUpperfrnt", "rotation", angle, 0, MOVE)
    sampled(move, "baby2", "rotation", angle, 0, MOVE)
    sampled(move, "baby2", "position", lambda f: arc_point(PIVOT, ROPE, angle(f)), 0, MOVE)
    return Layout(root, tl)
