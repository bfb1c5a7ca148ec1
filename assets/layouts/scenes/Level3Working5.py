"""Play station 5, the slide: the boy waits at the top of the slide, the
girl on the grass beside the ladder ("slideStairs"). "slide" (4.3 s of the
4.5 s ride) has him wriggle, slide down leaning back, hop off the end and
cheer, while she jumps for joy; he stays at the bottom, and frame 0 has him
at the top again."""
from assetgen.layout import Layout, Timeline, node, sprite
from _play import FPS, seat

TOP, GIRL = (592, 505), (820, 185)
RIDE = 258


def build():
    root = node("Level3Working5", children=[
        sprite("slideStairs", "play/slideStairs.png", x=650, y=140, ax=0.5, ay=0),
        sprite("slideWay", "play/slide.png", x=170, y=140, ax=0, ay=0),
        seat("baby1", "scenes/Level3Working5Baby1.csb", *TOP),
        seat("baby2", "scenes/Level3Working5Baby2.csb", *GIRL, scale=0.4),
    ])
    tl = Timeline(fps=FPS)
    slide = tl.animation("slide", length=RIDE)
    slide.track("baby1", "position", [
        (0, list(TOP)), (40, list(TOP), "inOut"), (70, [520, 440]), (120, [312, 252]), (136, [246, 208], "inOut"),
        (150, [212, 200], "inOut"), (166, [180, 246], "inOut"), (182, [160, 196], "inOut"),
        (200, [160, 236], "inOut"), (216, [160, 196], "inOut"), (234, [160, 226], "inOut"), (248, [160, 196]),
        (RIDE, [160, 196])])
    slide.track("baby1", "rotation", [(0, 0, "inOut"), (10, -6, "inOut"), (22, 6, "inOut"), (34, 0),
                                      (44, 24, "inOut"), (120, 24, "inOut"), (150, 0)])
    slide.track("baby2", "position", [(0, list(GIRL)), (150, list(GIRL), "inOut"), (166, [820, 225], "inOut"),
                                      (182, list(GIRL), "inOut"), (198, [820, 225], "inOut"), (214, list(GIRL)),
                                      (RIDE, list(GIRL))])
    return Layout(root, tl)
