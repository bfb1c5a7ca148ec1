"""The main menu's play button: it pops in ("playIn"), pulses ("play") and
spins away when tapped ("outGoing"), with its hearts "heartEx". The play
node keeps a fixed box for the tap; only the picture inside moves. Frame 0
is the hidden pose before the intro."""
from assetgen.layout import Layout, Timeline, node, particle, sprite

W = H = 200
MIDDLE = (W / 2, H / 2)


def build():
    root = node("MainplayBtn", w=W, h=H, children=[
        sprite("playBtn", "mainMenu/play.png", x=MIDDLE[0], y=MIDDLE[1]),
        particle("heartEx", "particles/heartEx.plist", x=MIDDLE[0], y=MIDDLE[1] + 20),
    ])
    tl = Timeline(fps=60)
    pop = tl.animation("playIn", length=40)
    pop.track("playBtn", "scale", [(0, 0, "inOut"), (24, 1.18, "inOut"), (40, 1)])
    pop.track("playBtn", "rotation", [(0, -30, "inOut"), (24, 6, "inOut"), (40, 0)])
    tl.animation("play", length=60).breathing("playBtn", amount=0.08)
    out = tl.animation("outGoing", length=48)
    out.track("playBtn", "scale", [(0, 1, "inOut"), (12, 1.25, "inOut"), (48, 0)])
    out.track("playBtn", "rotation", [(0, 0, "inOut"), (48, 200)])
    return Layout(root, tl)
