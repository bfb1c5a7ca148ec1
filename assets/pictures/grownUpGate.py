"""Pictures of the grown-up's gate: a question only a reader can answer
(three numbers written as words, tapped in order on a keypad of nine) before
the game opens a store or a web page."""

WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
KEY = {"size": [100, 84], "shape": "button", "fill": "sky", "labelColor": "white"}

TABLE = {"pictures": {
    "grownUpGate/shade.png": {"size": [960, 640], "shape": "rect", "fill": "#1b1530b0", "stroke": "none",
                              "strokeWidth": 0},
    "grownUpGate/panel.png": {"size": [620, 580], "shape": "rounded", "fill": ["#fffaf2", "#eef4ff"],
                              "stroke": "#8fb8e6", "strokeWidth": 10, "radius": 44},
    "grownUpGate/title.png": {"size": [460, 64], "shape": "none", "label": "Ask a grown-up",
                              "labelColor": "#3d5a80"},
    "grownUpGate/prompt.png": {"size": [460, 40], "shape": "none", "label": "Grown-ups: tap these numbers",
                               "labelColor": "#6b7a90", "bold": False},
    "grownUpGate/close.png": {"size": [72, 72], "shape": "circle", "fill": "#d9d4e3", "label": "X",
                              "labelColor": "#7d7690"},
    **{f"grownUpGate/word{n}.png": {"size": [160, 60], "shape": "rounded", "fill": "white", "stroke": "#b9c9e0",
                                    "strokeWidth": 3, "radius": 16, "label": word, "labelColor": "#3d5a80"}
       for n, word in enumerate(WORDS, start=1)},
    **{f"grownUpGate/key{n}.png": dict(KEY, label=str(n)) for n in range(1, 10)},
}}
