"""Pictures of the activity frame: the side buttons, the hint hand, the ad
cover and the celebration's confetti. The hand is built from template
layers turned together about the picture's centre, so its outline stays one
rigid drawing whatever the tilt."""
import math

HAND_SIZE = (60, 70)
HAND_TILT = -28          # degrees, clockwise; negative leans the finger to the left
RING = {"stroke": "white", "strokeWidth": 4}   # the side buttons share the sound button's white rim
SKIN = "#ffd9b8"
SKIN_EDGE = "#d9a27a"

# The upright hand (finger straight up, tip at (24, 3)) as layer boxes
# [x, y, w, h] with top-left origin, drawn in this order.
_HAND = [
    {"box": [21, 52, 28, 16], "shape": "rounded", "fill": "#8fd3ff", "stroke": "#4f9fd6", "radius": 5},
    {"box": [15, 27, 34, 30], "shape": "rounded", "fill": SKIN, "stroke": SKIN_EDGE, "radius": 11},
    {"box": [9, 33, 11, 19], "shape": "capsule", "fill": SKIN, "stroke": SKIN_EDGE, "rotate": 24},
    {"box": [18, 2, 12, 36], "shape": "capsule", "fill": SKIN, "stroke": SKIN_EDGE},
    {"box": [29, 28, 19, 10], "shape": "capsule", "fill": SKIN, "stroke": SKIN_EDGE},
    {"box": [29, 36, 19, 10], "shape": "capsule", "fill": SKIN, "stroke": SKIN_EDGE},
    {"box": [29, 44, 17, 10], "shape": "capsule", "fill": SKIN, "stroke": SKIN_EDGE},
    {"box": [20, 5, 4, 12], "shape": "capsule", "fill": "#ffffff", "stroke": "none"},
]


def _tilted(layers, angle, size):
    """The layers turned by `angle` degrees clockwise about the picture's centre."""
    cx, cy = size[0] / 2, size[1] / 2
    a = math.radians(angle)
    out = []
    for layer in layers:
        x, y, w, h = layer["box"]
        bx, by = x + w / 2 - cx, y + h / 2 - cy
        nx = cx + bx * math.cos(a) - by * math.sin(a)
        ny = cy + bx * math.sin(a) + by * math.cos(a)
        turned = dict(layer, box=[round(nx - w / 2, 2), round(ny - h / 2, 2), w, h],
                      rotate=layer.get("rotate", 0) + angle)
        turned.setdefault("strokeWidth", 2)
        out.append(turned)
    return out


def hand_tip():
    """Where the fingertip lands in the picture (top-left pixel origin)."""
    cx, cy = HAND_SIZE[0] / 2, HAND_SIZE[1] / 2
    a = math.radians(HAND_TILT)
    bx, by = 24 - cx, 3 - cy
    return cx + bx * math.cos(a) - by * math.sin(a), cy + bx * math.sin(a) + by * math.cos(a)


TABLE = {
    "comment": "The activity frame's pictures; bare names live below misc/.",
    "defaults": {"shadow": False},
    "pictures": {
        "misc/home.png": {"size": [58, 58], "shape": "circle", "fill": ["#ffb36b", "#ff8f3c"], "gloss": True, **RING,
                          "label": "\u2302", "labelSize": 34, "labelColor": "white", "labelOutline": "none"},
        "misc/next.png": {"size": [58, 58], "shape": "circle", "fill": ["#9ee493", "#5cc46b"], "gloss": True, **RING,
                          "label": "\u25b6", "labelSize": 26, "labelColor": "white", "labelOutline": "none"},
        "misc/camera.png": {
            "size": [58, 58], "shape": "circle", "fill": ["#8fd3ff", "#5aa9e6"], "gloss": True, **RING,
            "layers": [
                {"box": [14, 19, 30, 22], "shape": "rounded", "fill": "white", "stroke": "#3d5a80",
                 "strokeWidth": 2.5, "radius": 5},
                {"box": [22, 15, 12, 7], "shape": "rounded", "fill": "white", "stroke": "#3d5a80",
                 "strokeWidth": 2.5, "radius": 2},
                {"box": [22, 22, 15, 15], "shape": "circle", "fill": "#3d5a80", "stroke": "none"},
                {"box": [26, 26, 7, 7], "shape": "circle", "fill": "#8fd3ff", "stroke": "none"},
            ]},
        "misc/hand-XS.png": {"size": list(HAND_SIZE), "shape": "none", "layers": _tilted(_HAND, HAND_TILT, HAND_SIZE)},
        "misc/adBg.png": {
            "size": [960, 640], "shape": "rect", "fill": ["#ffe3ef", "#d9f0ff"], "stroke": "none", "strokeWidth": 0,
            "label": "Just a moment...", "labelColor": "#7d6b9e", "labelOutline": "none", "labelSize": 40,
            "layers": [
                {"box": [90, 90, 220, 120], "shape": "cloud", "fill": "white", "stroke": "none"},
                {"box": [640, 430, 260, 140], "shape": "cloud", "fill": "white", "stroke": "none"},
                {"box": [700, 110, 70, 70], "shape": "star", "fill": "#ffd23f", "strokeWidth": 3},
                {"box": [180, 450, 50, 50], "shape": "star", "fill": "#ff8fab", "strokeWidth": 3},
                {"box": [820, 250, 40, 40], "shape": "star", "fill": "#8ee3c8", "strokeWidth": 3},
                {"box": [420, 380, 120, 110], "shape": "heart", "fill": "#ff8fab"},
            ]},
        "particles/karaStar.png": {"size": [40, 40], "shape": "star", "fill": "white", "stroke": "none"},
        "particles/karaDot.png": {"size": [24, 24], "shape": "glow", "fill": "white"},
    },
}
