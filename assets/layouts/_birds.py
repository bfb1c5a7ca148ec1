"""A bird flying across the main menu's sky, flapping as it goes. The
timeline moves the node it runs on ("" is that node), so the path is in the
menu's design space."""
import math

from assetgen.layout import Layout, Timeline, node, sprite

FLIGHT_FRAMES = 600  # 10 s at 60 fps
FLAPS = 24


def bird(name, body, wing, start, end, bob):
    root = node(name, x=start[0], y=start[1], children=[
        sprite("body", body),
        sprite("wing", wing, x=-6, y=6, ax=0.1, ay=0.15),
    ])
    tl = Timeline(fps=60)
    fly = tl.animation("fly", length=FLIGHT_FRAMES)
    fly.fly_across("", start, end, bob=bob, bobs=3)
    fly.swing("wing", [0 if i % 2 == 0 else -38 for i in range(2 * FLAPS + 1)])
    return Layout(root, tl)
