"""The level-complete popup: a dimmed backdrop, the panel with its "Well
done!" ribbon ("popup" / "Text"), the reward toy, the buttons "home",
"replay" and "next", and the emitters "heart0", "heart1" and "star".

The code places the root at the screen's centre with anchor (0.5, 0.5), so
the root is as big as the design space and its children use design
coordinates. The laid-out tree is the finished popup; "ToyRewardGiven"
(1.4 s) builds it up from nothing and "TextAni" (looping) keeps the ribbon
alive while the popup waits for a button."""
from assetgen.layout import Layout, Timeline, node, particle, sprite

PANEL = (480, 330)
TOY = (480, 345)
BUTTONS = {"home": (325, 192), "replay": (480, 192), "next": (635, 192)}


def build():
    root = node("levelUpMenu", w=960, h=640, children=[
        sprite("dim", "popup/dim.png", x=480, y=320),
        sprite("popup", "popup/panel.png", x=PANEL[0], y=PANEL[1], children=[
            sprite("Text", "popup/text.png", x=270, y=385),
        ]),
        sprite("toy", "popup/toy.png", x=TOY[0], y=TOY[1], z=1),
        particle("star", "particles/levelUpStar.plist", x=480, y=350, z=2),
        *[sprite(name, f"popup/{name}.png", x=x, y=y, z=3) for name, (x, y) in BUTTONS.items()],
        particle("heart0", "particles/levelUpHeart0.plist", x=232, y=160, z=4),
        particle("heart1", "particles/levelUpHeart1.plist", x=728, y=160, z=4),
    ])

    tl = Timeline(fps=60)
    a = tl.animation("ToyRewardGiven", length=84)
    a.fade("dim", 0, 255, at=0, frames=12)
    a.track("popup", "scale", [(0, 0.2, "inOut"), (22, 1.08, "inOut"), (30, 1)])
    a.fade("popup", 0, 255, at=0, frames=10)
    a.track("popup/Text", "scale", [(0, 0, "inOut"), (16, 0, "inOut"), (30, 1.18, "inOut"), (38, 1)])
    # The toy waits out of sight above the panel until the panel is open.
    a.key("toy", "position", 0, [TOY[0], TOY[1] + 240]).key("toy", "opacity", 0, 0)
    a.drops_in("toy", to=TOY, height=240, at=18, frames=30)
    a.swing("toy", [0, -14, 12, -6, 0], at=48, frames=24)
    for i, name in enumerate(BUTTONS):
        at = 52 + 8 * i
        a.track(name, "scale", [(0, 0), (at, 0, "inOut"), (at + 10, 1.15, "inOut"), (at + 16, 1)])

    a = tl.animation("TextAni", length=60)
    a.breathing("popup/Text", amount=0.07)
    a.breathing("toy", amount=0.04)
    return Layout(root, tl)
