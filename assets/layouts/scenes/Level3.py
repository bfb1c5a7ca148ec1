"""The playground: the backdrop ("bg", driven by Level3Bg.csb's timeline),
the five play stations "working1" ... "working5" (each driven by its own
file's timeline), the board "grid" with the five task buttons, the two
choice buttons and the flash.

The main timeline holds "gridIn" (the board drops in from above; frame 0
has it out of sight) and "blink" (the sun winks, looping for as long as
the child plays). It touches nothing the stations' or the backdrop's
timelines move."""
from assetgen.layout import Layout, Timeline, include, node, particle, sprite

GRID = (480, 300)
ICONS = ("btnSwing", "btnTrain", "btnTrampoline", "btnCar", "btnSlide")


def build():
    buttons = [sprite(f"btn{n + 1}", f"play/{icon}.png", x=-300 + 150 * n, y=-18) for n, icon in enumerate(ICONS)]
    root = node("Level3", w=960, h=640, children=[
        node("bg", children=include("scenes/Level3Bg.csb")),
        *[node(f"working{n}", z=1, visible=False, children=include(f"scenes/Level3Working{n}.csb"))
          for n in range(1, 6)],
        node("grid", x=GRID[0], y=GRID[1], z=2, children=[sprite("board", "play/gridBoard.png")] + buttons),
        sprite("playAgain", "play/playAgain.png", x=870, y=555, z=3, visible=False),
        sprite("doneBtn", "play/done.png", x=870, y=460, z=3, visible=False),
        particle("flashPart", "particles/playFlash.plist", x=480, y=320, z=4),
    ])
    tl = Timeline(fps=60)
    tl.animation("gridIn", length=54).drops_in("grid", to=GRID, height=420, frames=54)
    blink = tl.animation("blink", length=180)
    blink.texture("bg/sun", "play/sunBlink.png", at=120).texture("bg/sun", "mainMenu/sun.png", at=130)
    blink.swing("bg/sun", [0, 6, -6, 0])
    return Layout(root, tl)
