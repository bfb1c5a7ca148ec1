"""The exit dialog's backdrop: the screen darkened behind the panel."""
from assetgen.layout import Layout, node, sprite


def build():
    return Layout(node("black", w=960, h=640, children=[
        sprite("shade", "exitMenu/shade.png", x=480, y=320, opacity=165)]))
