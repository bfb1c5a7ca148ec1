"""The menu's corner buttons (more apps, rate us): the menu hides them and
sets their scale to 0, so their own timeline brings them on screen:
"moreAppsIn" shows them and pops them in, "moreApps" wobbles them, looping.
The tracks act on the node the timeline runs on ("")."""
from assetgen.layout import Layout, Timeline, sprite


def corner_button(name, picture, wobble=8):
    root = sprite(name, picture)
    tl = Timeline(fps=60)
    pop = tl.animation("moreAppsIn", length=30)
    pop.show("", at=0)
    pop.track("", "scale", [(0, 0, "inOut"), (18, 1.2, "inOut"), (30, 1)])
    idle = tl.animation("moreApps", length=120)
    idle.swing("", [0, wobble, 0, -wobble, 0, 0])
    idle.breathing("", amount=0.06)
    return Layout(root, tl)
