"""The exit dialog's panel. Frame 0 is the closed pose: the whole dialog
("text", with "yes" and "no") waits above the screen, out of any finger's
reach; "exitIn" drops it onto the middle of the screen and "exitOut" sends
it back up."""
from assetgen.layout import Layout, Timeline, node, sprite

CLOSED = (480, 1060)
OPEN = (480, 320)


def build():
    root = node("exitMenu", w=960, h=640, children=[
        node("text", x=CLOSED[0], y=CLOSED[1], children=[
            sprite("board", "exitMenu/board.png"),
            sprite("question", "exitMenu/question.png", y=114),
            sprite("babyFace", "exitMenu/babyFace.png", y=8),
            sprite("yes", "exitMenu/yes.png", x=-130, y=-105),
            sprite("no", "exitMenu/no.png", x=130, y=-105),
        ]),
    ])
    tl = Timeline(fps=60)
    show = tl.animation("exitIn", length=36)
    show.track("text", "position", [(0, list(CLOSED), "inOut"), (22, [OPEN[0], OPEN[1] - 22], "inOut"),
                                    (30, [OPEN[0], OPEN[1] + 8], "inOut"), (36, list(OPEN))])
    hide = tl.animation("exitOut", length=30)
    hide.track("text", "position", [(0, list(OPEN), "inOut"), (8, [OPEN[0], OPEN[1] + 24], "inOut"),
                                    (30, list(CLOSED))])
    return Layout(root, tl)
