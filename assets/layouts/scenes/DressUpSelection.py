"""The dress-up's two front figures ("Char1" the boy, "Char2" the girl).
Frame 0 shows the boy in view and the girl away to the right; "char2" walks
the boy out to the left and the girl in, "char1" the reverse."""
from assetgen.layout import Layout, Timeline, include, node

from _dressup import FRONT, FRONT_AWAY_LEFT, FRONT_AWAY_RIGHT


def build():
    root = node("DressUpSelection", w=960, h=640, children=[
        node("Char1", x=FRONT[0], y=FRONT[1], children=include("scenes/DressUpChar1.csb")),
        node("Char2", x=FRONT_AWAY_RIGHT[0], y=FRONT_AWAY_RIGHT[1], children=include("scenes/DressUpChar2.csb")),
    ])
    tl = Timeline(fps=60)
    to_girl = tl.animation("char2", length=50)
    to_girl.track("Char1", "position", [(0, list(FRONT), "inOut"), (40, list(FRONT_AWAY_LEFT))])
    to_girl.track("Char2", "position", [(0, list(FRONT_AWAY_RIGHT), "inOut"), (10, list(FRONT_AWAY_RIGHT), "inOut"),
                                        (50, list(FRONT))])
    to_boy = tl.animation("char1", length=50)
    to_boy.track("Char2", "position", [(0, list(FRONT), "inOut"), (40, list(FRONT_AWAY_RIGHT))])
    to_boy.track("Char1", "position", [(0, list(FRONT_AWAY_LEFT), "inOut"), (10, list(FRONT_AWAY_LEFT), "inOut"),
                                       (50, list(FRONT))])
    return Layout(root, tl)
