"""Pictures of the dress-up (scenes/DressUp*.csb): the room, the panels and
buttons, the babies' bodies, and the wardrobe: for each folder the six items
("DressUp/item_C/N.png" and the further pieces' folders), and in each category
folder six thumbnails ("small/N.png"). Each category is one drawing with six
colour and pattern variants, so a child tells the items apart at a glance;
the pieces of one item share its colours (shirt and sleeves, trousers' hips
and legs, the left and the right shoe)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _dressup_art import (ANKLE_L, ANKLE_R, ARM, ARM_TURN, FOOT, HEAD, HEAD_CENTRE, INK, LEG, SHOULDER_L,  # noqa: E402
                          SHOULDER_R, SKIN, SKIN_EDGE, SLEEVE, TORSO, card, cloth, flower, fmt, heart, mirror_x,
                          pattern, picture, placed, pts, star)

THUMB = (80, 80)
PICTURES = {}


def add(name, size, markup):
    PICTURES[name] = {"size": list(size), "markup": markup}


# ------------------------------------------------------------------ the body
def head_art():
    ears = "".join(f'<circle cx="{x}" cy="8" r="15" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="3.5"/>'
                   f'<circle cx="{x}" cy="8" r="7" fill="#f6c3a0"/>' for x in (-58, 58))
    return (ears + f'<circle cx="0" cy="0" r="60" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="4"/>'
            '<ellipse cx="-36" cy="22" rx="11" ry="7" fill="#ff8fab" fill-opacity="0.5"/>'
            '<ellipse cx="36" cy="22" rx="11" ry="7" fill="#ff8fab" fill-opacity="0.5"/>'
            f'<path d="M-4 14 q4 4 8 0" fill="none" stroke="{SKIN_EDGE}" stroke-width="3" stroke-linecap="round"/>'
            '<path d="M-14 30 Q0 44 14 30" fill="#e05a6a" stroke="#c0394e" stroke-width="3" stroke-linejoin="round"/>')


def eyes_art(closed, lashes):
    out = ""
    for x in (-21, 21):
        if closed:
            out += (f'<path d="M{x - 9} 2 Q{x} 10 {x + 9} 2" fill="none" stroke="{INK}" stroke-width="3.5" '
                    'stroke-linecap="round"/>')
        else:
            out += (f'<circle cx="{x}" cy="0" r="8" fill="{INK}"/>'
                    f'<circle cx="{x - 2.5}" cy="-2.5" r="2.8" fill="#fff"/>')
        if lashes:
            side = -1 if x < 0 else 1
            out += (f'<path d="M{x + side * 7} {-6 if not closed else 3} l{side * 6} -5" stroke="{INK}" '
                    'stroke-width="2.5" stroke-linecap="round"/>')
    return out


def arm_art():
    return (f'<rect x="-14" y="-6" width="28" height="96" rx="14" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="3.5"/>'
            f'<circle cx="0" cy="96" r="16" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="3.5"/>')


def leg_art():
    return f'<rect x="-18" y="-6" width="36" height="124" rx="17" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="3.5"/>'


def bare_foot_art():
    toes = "".join(f'<circle cx="{x}" cy="{y}" r="4.5" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="2"/>'
                   for x, y in ((-27, 6), (-25, 14), (-20, 20), (-13, 23)))
    return (f'<ellipse cx="-6" cy="12" rx="24" ry="13" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="3.5"/>' + toes)


add("DressUp/body/head.png", HEAD, picture(HEAD, head_art()))
add("DressUp/body/eyesOpen.png", HEAD, picture(HEAD, eyes_art(False, False)))
add("DressUp/body/eyesClosed.png", HEAD, picture(HEAD, eyes_art(True, False)))
add("DressUp/body/girlEyesOpen.png", HEAD, picture(HEAD, eyes_art(False, True)))
add("DressUp/body/girlEyesClosed.png", HEAD, picture(HEAD, eyes_art(True, True)))
add("DressUp/body/arm.png", ARM, picture(ARM, arm_art()))
add("DressUp/body/leg.png", LEG, picture(LEG, leg_art()))
add("DressUp/body/footL.png", FOOT, picture(FOOT, bare_foot_art()))
add("DressUp/body/footR.png", FOOT, picture(FOOT, mirror_x(bare_foot_art())))


# ------------------------------------------------------------------ tops and bottoms
SHIRT = "M-40 -126 Q0 -104 40 -126 L62 -118 Q68 -60 58 -4 Q0 6 -58 -4 Q-68 -60 -62 -118 Z"
SLEEVE_D = "M-21 -14 Q0 -22 21 -14 L23 40 Q0 47 -23 40 Z"
HIPS = "M-57 -26 L57 -26 L59 14 Q0 26 -59 14 Z"
BODICE = "M-36 -126 Q0 -108 36 -126 L54 -118 Q60 -66 50 -10 L-50 -10 Q-60 -66 -54 -118 Z"
SKIRT = "M-48 -18 L48 -18 L86 62 Q0 82 -86 62 Z"


def legs_d(length):
    return (f"M-47 0 L2 0 L0 {length} Q-22 {length + 5} -44 {length} Z "
            f"M-2 0 L47 0 L44 {length} Q22 {length + 5} 0 {length} Z")


def shirt_body(i, v):
    fill, edge, kind, colour = v
    collar = (f'<path d="M-40 -126 Q0 -104 40 -126 Q0 -96 -40 -126 Z" fill="{colour}" stroke="{edge}" '
              'stroke-width="3" stroke-linejoin="round"/>')
    return cloth(f"shirt{i}", SHIRT, fill, edge, kind, colour) + collar


def sleeve(i, v):
    fill, edge, kind, colour = v
    return (cloth(f"sleeve{i}", SLEEVE_D, fill, edge, kind, colour, box=(-30, -30, 60, 80)) +
            f'<path d="M-22 36 Q0 43 22 36" fill="none" stroke="{colour}" stroke-width="4"/>')


def hips(i, v):
    fill, edge, kind, colour, _ = v
    return (cloth(f"hips{i}", HIPS, fill, edge, kind, colour, box=(-70, -40, 140, 80)) +
            f'<rect x="-57" y="-26" width="114" height="10" fill="{edge}" fill-opacity="0.5"/>'
            f'<circle cx="0" cy="-21" r="4" fill="#ffd23f" stroke="{edge}" stroke-width="1.5"/>')


def trouser_legs(i, v):
    fill, edge, kind, colour, length = v
    out = cloth(f"legs{i}", legs_d(length), fill, edge, kind, colour, box=(-60, -10, 120, 130))
    if kind is None:  # jeans and track trousers: seams down the sides
        out += "".join(f'<path d="M{x} 4 L{x + (1 if x > 0 else -1) * 2} {length - 4}" stroke="{colour}" '
                       f'stroke-width="{3 if colour == "#ffffff" else 2}" stroke-dasharray="{"none" if colour == "#ffffff" else "5 4"}"/>'
                       for x in (-40, 40))
    return out


def bodice(i, v):
    fill, edge, kind, colour = v
    puffs = "".join(cloth(f"puff{i}{n}", f"M{x - 20} -108 A20 17 0 1 1 {x + 20} -108 A20 17 0 1 1 {x - 20} -108 Z",
                          fill, edge, kind, colour, box=(x - 30, -130, 60, 50), step=16)
                    for n, x in enumerate((-58, 58)))
    sash = f'<rect x="-50" y="-22" width="100" height="12" rx="5" fill="{colour}" stroke="{edge}" stroke-width="2.5"/>'
    bow = heart(0, -18, 9, colour, f'stroke="{edge}" stroke-width="2"')
    return puffs + cloth(f"bodice{i}", BODICE, fill, edge, kind, colour) + sash + bow


def skirt(i, v):
    fill, edge, kind, colour = v
    frill = "".join(f'<circle cx="{x}" cy="{69 - abs(x) * 0.05}" r="7" fill="#ffffff" stroke="{edge}" stroke-width="2"/>'
                    for x in range(-80, 81, 14))
    return frill + cloth(f"skirt{i}", SKIRT, fill, edge, kind, colour, box=(-90, -20, 180, 100))


def base_vest(trim):
    return (cloth("vest", "M-34 -124 Q0 -100 34 -124 L52 -118 Q60 -60 54 -4 Q0 6 -54 -4 Q-60 -60 -52 -118 Z",
                  "#ffffff", "#d6dbe6") +
            f'<path d="M-34 -124 Q0 -100 34 -124" fill="none" stroke="{trim}" stroke-width="5"/>')


def base_shorts():
    return cloth("shorts", "M-57 -26 L57 -26 L60 22 Q40 36 14 30 L0 26 L-14 30 Q-40 36 -60 22 Z", "#ffffff", "#d6dbe6") + \
        '<rect x="-57" y="-26" width="114" height="8" fill="#8fd3ff"/>'


SHIRTS = [("#5aa9e6", "#3a7fb8", "stars", "#ffd23f"), ("#ff6b6b", "#c94848", "stripes", "#ffffff"),
          ("#7ed957", "#4f9e34", "dots", "#ffffff"), ("#ffb347", "#d9822b", "zigzag", "#8e5cd9"),
          ("#b28dff", "#7e5cc7", "checks", "#ffffff"), ("#ffe066", "#d1ad2e", "vstripes", "#5aa9e6")]
TROUSERS = [("#4a78c2", "#2f568f", None, "#ffd23f", 108), ("#5cc46b", "#3a8f47", "dots", "#ffffff", 48),
            ("#b07a52", "#7f5436", "vstripes", "#9a6743", 108), ("#34407a", "#1f2750", None, "#ffffff", 108),
            ("#ff9f43", "#cf7422", "checks", "#ffffff", 50), ("#9aa5b1", "#6b7580", "stars", "#ffd23f", 108)]
DRESSES = [("#ff8fab", "#d9607f", "dots", "#ffffff"), ("#c3a6ff", "#8f6fd6", "stars", "#fff6a8"),
           ("#ffe066", "#cfae2e", "flowers", "#ff6b9a"), ("#8ee6c4", "#4fb08b", "stripes", "#ffffff"),
           ("#ff5a5f", "#c33a3f", "hearts", "#ffd1dc"), ("#8fd3ff", "#4f9fd6", "checks", "#ffffff")]


# ------------------------------------------------------------------ hair and head things (head space)
HAIR_CAP = "M-64 0 Q-68 -72 0 -74 Q68 -72 64 0 Q56 -36 24 -40 Q-4 -32 -26 -42 Q-52 -36 -64 0 Z"


def boy_hair(i, v):
    kind, fill, edge = v
    stroke = f'stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"'
    if kind == "spiky":
        spikes = [(-64, 0), (-70, -40), (-52, -56), (-50, -84), (-24, -70), (-10, -98), (8, -72), (30, -94), (38, -64),
                  (62, -74), (58, -44), (70, -20), (64, 0), (50, -30), (20, -38), (-10, -30), (-40, -36)]
        return f'<polygon points="{pts(spikes)}" fill="{fill}" {stroke}/>'
    if kind == "curls":
        blobs = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}" {stroke}/>'
                        for x, y, r in ((-58, -20, 17), (-50, -48, 18), (-28, -66, 19), (0, -72, 20), (28, -66, 19),
                                        (50, -48, 18), (58, -20, 17)))
        return f'<path d="{HAIR_CAP}" fill="{fill}"/>' + blobs
    if kind == "part":
        return (f'<path d="M-64 4 Q-70 -74 0 -76 Q70 -74 64 4 Q60 -30 40 -44 Q0 -30 -30 -20 Q-56 -14 -64 4 Z" '
                f'fill="{fill}" {stroke}/><path d="M20 -72 Q10 -50 -26 -26" fill="none" stroke="{edge}" stroke-width="3"/>')
    if kind == "mohawk":
        return (f'<path d="{HAIR_CAP}" fill="{fill}" {stroke}/>'
                f'<path d="M-16 -64 Q-20 -110 0 -124 Q8 -100 20 -112 Q26 -86 16 -64 Z" fill="{fill}" {stroke}/>')
    if kind == "fluffy":
        return (f'<path d="M-70 10 Q-92 -40 -60 -70 Q-40 -104 0 -96 Q40 -104 60 -70 Q92 -40 70 10 Q60 -30 30 -40 '
                f'Q0 -28 -30 -40 Q-60 -30 -70 10 Z" fill="{fill}" {stroke}/>')
    # bowl
    return f'<path d="M-66 6 Q-70 -76 0 -78 Q70 -76 66 6 L60 -22 L-60 -22 Z" fill="{fill}" {stroke}/>'


def cap(i, v):
    kind, fill, edge, accent = v
    s = f'stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"'
    dome = f'<path d="M-64 -36 Q-62 -104 0 -106 Q62 -104 64 -36 Z" fill="{fill}" {s}/>'
    if kind == "baseball":
        return (dome + f'<ellipse cx="54" cy="-38" rx="44" ry="10" fill="{fill}" {s}/>'
                f'<circle cx="0" cy="-106" r="7" fill="{accent}" {s}/>'
                f'<path d="M-20 -104 Q-10 -70 -14 -38 M20 -104 Q10 -70 14 -38" fill="none" stroke="{edge}" stroke-width="2.5"/>')
    if kind == "beanie":
        return (dome + f'<rect x="-66" y="-54" width="132" height="22" rx="10" fill="{accent}" {s}/>'
                + "".join(f'<path d="M{x} -52 v18" stroke="{edge}" stroke-width="2"/>' for x in range(-54, 60, 12)) +
                f'<circle cx="0" cy="-112" r="16" fill="#ffffff" {s}/>')
    if kind == "bucket":
        return (f'<ellipse cx="0" cy="-42" rx="88" ry="16" fill="{fill}" {s}/>'
                f'<path d="M-52 -44 Q-50 -102 0 -104 Q50 -102 52 -44 Z" fill="{fill}" {s}/>'
                f'<rect x="-52" y="-62" width="104" height="12" fill="{accent}"/>')
    if kind == "party":
        return (f'<polygon points="-44,-44 0,-150 44,-44" fill="{fill}" {s}/>'
                + star(-14, -70, 9, accent) + star(12, -96, 8, "#ff6b9a") + star(16, -58, 7, "#5aa9e6") +
                f'<circle cx="0" cy="-152" r="10" fill="{accent}" {s}/>'
                f'<rect x="-46" y="-50" width="92" height="10" rx="5" fill="#ff6b9a" {s}/>')
    if kind == "crown":
        crown = [(-52, -40), (-58, -112), (-30, -78), (0, -120), (30, -78), (58, -112), (52, -40)]
        return (f'<polygon points="{pts(crown)}" fill="{fill}" {s}/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{c}" stroke="{edge}" stroke-width="2"/>'
                          for x, y, c in ((-30, -58, "#ff5a5f"), (0, -62, "#5aa9e6"), (30, -58, "#7ed957"),
                                          (0, -120, accent), (-58, -112, accent), (58, -112, accent))))
    # sailor
    return (f'<path d="M-58 -40 Q-60 -96 0 -98 Q60 -96 58 -40 Z" fill="#ffffff" {s}/>'
            f'<rect x="-62" y="-56" width="124" height="18" rx="8" fill="{fill}" {s}/>'
            + star(0, -78, 11, accent))


def girl_hair(i, v):
    kind, fill, edge = v
    s = f'stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"'
    top = f'<path d="{HAIR_CAP}" fill="{fill}" {s}/>'
    if kind == "pigtails":
        return ("".join(f'<circle cx="{x}" cy="-8" r="28" fill="{fill}" {s}/>'
                        f'<circle cx="{x * 0.8}" cy="-30" r="8" fill="#ff6b9a" stroke="#d94a78" stroke-width="2"/>'
                        for x in (-82, 82)) + top)
    if kind == "ponytail":
        return (f'<path d="M50 -40 Q110 -50 100 30 Q96 70 76 86 Q88 40 64 0 Z" fill="{fill}" {s}/>' + top +
                f'<circle cx="58" cy="-40" r="9" fill="#5aa9e6" stroke="#3a7fb8" stroke-width="2"/>')
    if kind == "bob":
        return (f'<path d="M-70 40 Q-84 -80 0 -80 Q84 -80 70 40 L50 40 Q56 -10 44 -40 L-44 -40 Q-56 -10 -50 40 Z" '
                f'fill="{fill}" {s}/>')
    if kind == "curly":
        blobs = [(-66, 20, 18), (-70, -10, 19), (-58, -44, 20), (-32, -66, 21), (0, -74, 22), (32, -66, 21),
                 (58, -44, 20), (70, -10, 19), (66, 20, 18)]
        return f'<path d="{HAIR_CAP}" fill="{fill}"/>' + "".join(
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}" {s}/>' for x, y, r in blobs)
    if kind == "braids":
        braid = ""
        for x in (-66, 66):
            braid += "".join(f'<ellipse cx="{x + (3 if n % 2 else -3)}" cy="{n * 18}" rx="13" ry="11" fill="{fill}" {s}/>'
                             for n in range(6))
            braid += f'<circle cx="{x}" cy="106" r="7" fill="#7ed957" stroke="#4f9e34" stroke-width="2"/>'
        return braid + top
    # long
    return (f'<path d="M-62 -20 Q-96 30 -80 80 Q-64 100 -56 70 Q-70 30 -48 -10 Z M62 -20 Q96 30 80 80 Q64 100 56 70 '
            f'Q70 30 48 -10 Z" fill="{fill}" {s}/>' + top)


def hair_pin(i, v):
    kind, fill, edge = v
    s = f'stroke="{edge}" stroke-width="3" stroke-linejoin="round"'
    at = (40, -58)
    x, y = at
    if kind == "bow":
        return (f'<path d="M{x} {y} L{x - 30} {y - 18} L{x - 30} {y + 18} Z M{x} {y} L{x + 30} {y - 18} L{x + 30} {y + 18} Z" '
                f'fill="{fill}" {s}/><circle cx="{x}" cy="{y}" r="8" fill="{fill}" {s}/>')
    if kind == "star":
        return star(x, y, 24, fill, extra=s)
    if kind == "flower":
        return f'<g {s}>' + flower(x, y, 14, fill) + "</g>"
    if kind == "butterfly":
        return (f'<ellipse cx="{x - 15}" cy="{y - 8}" rx="16" ry="13" fill="{fill}" {s}/>'
                f'<ellipse cx="{x + 15}" cy="{y - 8}" rx="16" ry="13" fill="{fill}" {s}/>'
                f'<ellipse cx="{x - 11}" cy="{y + 12}" rx="10" ry="9" fill="{fill}" {s}/>'
                f'<ellipse cx="{x + 11}" cy="{y + 12}" rx="10" ry="9" fill="{fill}" {s}/>'
                f'<rect x="{x - 3}" y="{y - 16}" width="6" height="34" rx="3" fill="{INK}"/>')
    if kind == "tiara":
        t = [(-44, -62), (-36, -90), (-18, -74), (0, -104), (18, -74), (36, -90), (44, -62)]
        return (f'<polygon points="{pts(t)}" fill="{fill}" {s}/>'
                f'<circle cx="0" cy="-84" r="7" fill="#ff6b9a" stroke="{edge}" stroke-width="2"/>')
    return heart(x, y, 22, fill, s)


def glasses(i, v):
    kind, fill, edge = v
    s = f'stroke="{fill}" stroke-width="5" stroke-linejoin="round"'
    arms = f'<path d="M-38 -2 L-58 -6 M38 -2 L58 -6" stroke="{fill}" stroke-width="5" stroke-linecap="round"/>'
    lens = 'fill="#bfe6ff" fill-opacity="0.35"'
    if kind == "round":
        frames = "".join(f'<circle cx="{x}" cy="0" r="16" {lens} {s}/>' for x in (-21, 21))
    elif kind == "hearts":
        frames = "".join(heart(x, -2, 15, "#3d3d5c", f'fill-opacity="0.75" {s}') for x in (-22, 22))
    elif kind == "stars":
        frames = "".join(star(x, 0, 21, "#fff6a8", extra=f'fill-opacity="0.5" {s}') for x in (-22, 22))
    elif kind == "square":
        frames = "".join(f'<rect x="{x - 16}" y="-13" width="32" height="26" rx="5" {lens} {s}/>' for x in (-21, 21))
    elif kind == "cat":
        frames = "".join(f'<path d="M{x - 17} -10 Q{x} -18 {x + 17} -14 Q{x + 16} 12 {x} 12 Q{x - 16} 12 {x - 17} -10 Z" '
                         f'{lens} {s}/>' for x in (-21, 21))
        frames += "".join(f'<circle cx="{x}" cy="-14" r="4" fill="#ffd23f"/>' for x in (-38, 38))
    else:  # goggles
        frames = ('<rect x="-62" y="-8" width="124" height="12" rx="6" fill="#3d3d5c"/>' +
                  "".join(f'<ellipse cx="{x}" cy="0" rx="19" ry="15" fill="#9ff0e0" fill-opacity="0.6" {s}/>'
                          for x in (-21, 21)))
    return arms + frames + f'<path d="M-6 -2 Q0 -8 6 -2" fill="none" stroke="{fill}" stroke-width="5"/>'


BOY_HAIR = [("spiky", "#8b5a3c", "#6b4029"), ("curls", "#f2c94c", "#c99d26"), ("part", "#3d3d5c", "#24243a"),
            ("mohawk", "#e05a3a", "#b03d22"), ("fluffy", "#ff9f43", "#cf7422"), ("bowl", "#c89b6d", "#9a7048")]
CAPS = [("baseball", "#ff5a5f", "#c33a3f", "#ffffff"), ("beanie", "#5aa9e6", "#3a7fb8", "#ffe066"),
        ("bucket", "#7ed957", "#4f9e34", "#ffb347"), ("party", "#c3a6ff", "#8f6fd6", "#ffd23f"),
        ("crown", "#ffd23f", "#d1a11e", "#ffffff"), ("sailor", "#34407a", "#1f2750", "#ff5a5f")]
GIRL_HAIR = [("pigtails", "#8b5a3c", "#6b4029"), ("ponytail", "#f2c94c", "#c99d26"), ("bob", "#3d3d5c", "#24243a"),
             ("curly", "#e05a3a", "#b03d22"), ("braids", "#ff9f43", "#cf7422"), ("long", "#b28dff", "#7e5cc7")]
PINS = [("bow", "#ff6b9a", "#d94a78"), ("star", "#ffd23f", "#d1a11e"), ("flower", "#ff5a5f", "#c33a3f"),
        ("butterfly", "#5aa9e6", "#3a7fb8"), ("tiara", "#ffe066", "#c9a227"), ("heart", "#7ed957", "#4f9e34")]
GLASSES = [("round", "#ff5a5f", ""), ("hearts", "#ff6b9a", ""), ("stars", "#f2b400", ""), ("square", "#3a7fb8", ""),
           ("cat", "#8f6fd6", ""), ("goggles", "#2fb39a", "")]


# ------------------------------------------------------------------ shoes (foot space, the left foot)
def boy_shoe(i, v):
    fill, edge, accent, kind = v
    s = f'stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"'
    if kind == "boot":
        body = f'<path d="M-32 20 Q-36 4 -20 0 L-8 -2 L-8 -26 L16 -26 L18 20 Q-6 28 -32 20 Z" fill="{fill}" {s}/>'
    else:
        body = f'<path d="M-34 20 Q-38 2 -18 -4 L8 -10 Q20 -10 20 4 L20 20 Q-6 28 -34 20 Z" fill="{fill}" {s}/>'
    sole = f'<path d="M-35 18 Q-6 27 20 18 L20 23 Q-6 32 -35 23 Z" fill="{"#ffffff" if kind != "shiny" else "#24243a"}" {s}/>'
    extra = ""
    if kind == "laces":
        extra = "".join(f'<path d="M{x} -6 l8 6" stroke="{accent}" stroke-width="3.5" stroke-linecap="round"/>'
                        for x in (-14, -4, 6))
    elif kind == "star":
        extra = star(-4, 6, 8, accent)
    elif kind == "stripes":
        extra = "".join(f'<path d="M{x} 18 l10 -20" stroke="{accent}" stroke-width="4"/>' for x in (-20, -8))
    elif kind == "shiny":
        extra = '<ellipse cx="-16" cy="4" rx="8" ry="3" fill="#ffffff" fill-opacity="0.6"/>'
    elif kind == "boot":
        extra = f'<rect x="-10" y="-28" width="28" height="8" rx="3" fill="{accent}"/>'
    else:
        extra = f'<circle cx="-2" cy="4" r="5" fill="{accent}"/>'
    return body + sole + extra


def girl_shoe(i, v):
    fill, edge, accent, kind = v
    s = f'stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"'
    if kind == "boot":
        body = f'<path d="M-32 20 Q-36 4 -20 0 L-8 -2 L-10 -30 L18 -30 L18 20 Q-6 28 -32 20 Z" fill="{fill}" {s}/>'
    else:
        body = f'<path d="M-34 20 Q-36 4 -18 2 L12 -2 Q20 0 20 8 L20 20 Q-6 28 -34 20 Z" fill="{fill}" {s}/>'
    sole = f'<path d="M-35 18 Q-6 26 20 18 L20 22 Q-6 30 -35 22 Z" fill="{edge}"/>'
    if kind == "strap":
        extra = f'<path d="M-8 2 L14 -8" stroke="{edge}" stroke-width="4"/><circle cx="14" cy="-8" r="3" fill="{accent}"/>'
    elif kind == "bow":
        extra = heart(-6, 4, 9, accent, f'stroke="{edge}" stroke-width="2"')
    elif kind == "ribbons":
        extra = f'<path d="M6 -2 Q14 -24 4 -34 M10 -2 Q24 -20 18 -34" fill="none" stroke="{accent}" stroke-width="3.5"/>'
    elif kind == "sneaker":
        extra = "".join(f'<path d="M{x} 0 l7 6" stroke="{accent}" stroke-width="3.5" stroke-linecap="round"/>'
                        for x in (-12, -2, 8))
    elif kind == "boot":
        extra = "".join(f'<circle cx="4" cy="{y}" r="3" fill="{accent}"/>' for y in (-20, -8, 4))
    else:
        extra = flower(-6, 6, 6, accent)
    return body + sole + extra


BOY_SHOES = [("#ff5a5f", "#c33a3f", "#ffffff", "plain"), ("#5aa9e6", "#3a7fb8", "#ffd23f", "star"),
             ("#b07a52", "#7f5436", "#ffd23f", "boot"), ("#7ed957", "#4f9e34", "#ffd23f", "laces"),
             ("#3d3d5c", "#24243a", "#ffffff", "shiny"), ("#ff9f43", "#cf7422", "#ffffff", "stripes")]
GIRL_SHOES = [("#ff8fab", "#d9607f", "#ffffff", "strap"), ("#ff5a5f", "#c33a3f", "#ffd1dc", "bow"),
              ("#ffe066", "#cfae2e", "#ff6b9a", "boot"), ("#c3a6ff", "#8f6fd6", "#ff8fab", "ribbons"),
              ("#ffffff", "#b8c0cc", "#ff6b9a", "sneaker"), ("#8fd3ff", "#4f9fd6", "#ffffff", "flower")]


# ------------------------------------------------------------------ the wardrobe
def head_under():
    """A faint head under hair and head things on a thumbnail, so they read."""
    return placed(f'<g opacity="0.55">{head_art()}</g>', HEAD_CENTRE)


def shirt_whole(i, v):
    return (placed(sleeve(f"{i}l", v), SHOULDER_L, ARM_TURN) + placed(sleeve(f"{i}r", v), SHOULDER_R, -ARM_TURN) +
            shirt_body(i, v))


def pair(left, right):
    return placed(left, (-30, ANKLE_L[1])) + placed(mirror_x(right), (30, ANKLE_R[1]))


HEAD_VIEW = (-112, -294, 224, 224)
CATEGORIES = [
    # category: (variants, {folder: (frame, piece)}, thumbnail art, thumbnail view in figure space)
    (SHIRTS, {"item_0": (TORSO, shirt_body), "boyShirt1": (SLEEVE, sleeve), "boyShirt2": (SLEEVE, sleeve)},
     shirt_whole, (-98, -140, 196, 196)),
    (TROUSERS, {"item_1": (TORSO, hips), "boyPent": (TORSO, trouser_legs)},
     lambda i, v: trouser_legs(i, v) + hips(i, v), (-72, -34, 144, 152)),
    (BOY_HAIR, {"item_2": (HEAD, boy_hair)}, lambda i, v: head_under() + placed(boy_hair(i, v), HEAD_CENTRE), HEAD_VIEW),
    (CAPS, {"item_3": (HEAD, cap)}, lambda i, v: head_under() + placed(cap(i, v), HEAD_CENTRE), (-100, -340, 200, 200)),
    (BOY_SHOES, {"item_4": (FOOT, boy_shoe), "boyShoe": (FOOT, lambda i, v: mirror_x(boy_shoe(i, v)))},
     lambda i, v: pair(boy_shoe(i, v), boy_shoe(i, v)), (-72, 84, 144, 60)),
    (DRESSES, {"item_5": (TORSO, bodice), "girlDress": (TORSO, skirt)},
     lambda i, v: skirt(f"{i}s", v) + bodice(f"{i}b", v), (-100, -140, 200, 226)),
    (GIRL_HAIR, {"item_6": (HEAD, girl_hair)}, lambda i, v: head_under() + placed(girl_hair(i, v), HEAD_CENTRE),
     (-118, -290, 236, 236)),
    (PINS, {"item_7": (HEAD, hair_pin)}, lambda i, v: head_under() + placed(hair_pin(i, v), HEAD_CENTRE),
     (-60, -300, 150, 150)),
    (GLASSES, {"item_8": (HEAD, glasses)}, lambda i, v: head_under() + placed(glasses(i, v), HEAD_CENTRE),
     (-80, -250, 160, 130)),
    (GIRL_SHOES, {"item_9": (FOOT, girl_shoe), "girlShoe": (FOOT, lambda i, v: mirror_x(girl_shoe(i, v)))},
     lambda i, v: pair(girl_shoe(i, v), girl_shoe(i, v)), (-72, 80, 144, 64)),
]

for c, (variants, folders, whole, view) in enumerate(CATEGORIES):
    for n, v in enumerate(variants, start=1):
        for folder, (frame, piece) in folders.items():
            add(f"DressUp/{folder}/{n}.png", frame, picture(frame, piece(n, v)))
        add(f"DressUp/item_{c}/small/{n}.png", THUMB, card(THUMB, whole(n, v), view))

# What the babies wear before anything is put on.
add("DressUp/base/boyVest.png", TORSO, picture(TORSO, base_vest("#8fd3ff")))
add("DressUp/base/boyShorts.png", TORSO, picture(TORSO, base_shorts()))
add("DressUp/base/boyHair.png", HEAD, picture(HEAD, '<path d="M-8 -58 Q-14 -82 6 -84 Q22 -82 14 -66" fill="none" '
                                                      'stroke="#8b5a3c" stroke-width="6" stroke-linecap="round"/>'))
add("DressUp/base/girlVest.png", TORSO, picture(TORSO, base_vest("#ff8fab")))
add("DressUp/base/girlBloomers.png", TORSO, picture(TORSO, cloth(
    "bloomers", "M-50 -20 L50 -20 L58 24 Q34 38 10 30 L0 26 L-10 30 Q-34 38 -58 24 Z", "#ffffff", "#d6dbe6") +
    "".join(f'<circle cx="{x}" cy="30" r="5" fill="#ffd1dc"/>' for x in (-44, -28, 28, 44))))
add("DressUp/base/girlHair.png", HEAD, picture(HEAD, f'<path d="{HAIR_CAP}" fill="#8b5a3c" stroke="#6b4029" '
                                                      'stroke-width="3.5" stroke-linejoin="round"/>'))


# ------------------------------------------------------------------ buttons, panels, the hint hand
def round_button(size, art, view, fill="#ffffff", ring="#c3a6ff"):
    w, h = size
    r = w / 2 - 4
    inner = 2 * r * 0.74
    vx, vy, vw, vh = view
    s = min(inner / vw, inner / vh)
    tx, ty = w / 2 - (vx + vw / 2) * s, h / 2 - (vy + vh / 2) * s
    return (f'<circle cx="{w / 2}" cy="{h / 2 + 3}" r="{r}" fill="#000000" fill-opacity="0.15"/>'
            f'<circle cx="{w / 2}" cy="{h / 2}" r="{r}" fill="{fill}" stroke="{ring}" stroke-width="5"/>'
            f'<g transform="translate({fmt(tx)} {fmt(ty)}) scale({fmt(s)})">{"".join(art)}</g>')


for c, (variants, _, whole, view) in enumerate(CATEGORIES):
    ring = "#5aa9e6" if c < 5 else "#ff8fab"
    add(f"DressUp/buttons/{c}.png", (84, 84), round_button((84, 84), [whole(f"b{c}", variants[0])], view, ring=ring))

face_view = (-90, -270, 180, 180)
add("DressUp/select1.png", (76, 76), round_button(  # on to the girl
    (76, 76), [placed(girl_hair("s", GIRL_HAIR[0]), HEAD_CENTRE), placed(head_art(), HEAD_CENTRE),
               placed(eyes_art(False, True), HEAD_CENTRE), placed(girl_hair("s", GIRL_HAIR[0]), HEAD_CENTRE)],
    face_view, fill="#ffe9f1", ring="#ff8fab"))
add("DressUp/select2.png", (76, 76), round_button(  # back to the boy
    (76, 76), [placed(head_art(), HEAD_CENTRE), placed(eyes_art(False, False), HEAD_CENTRE),
               placed(boy_hair("s", BOY_HAIR[0]), HEAD_CENTRE)], face_view, fill="#e4f3ff", ring="#5aa9e6"))

for name, flip in (("up", False), ("down", True)):
    arrow = '<path d="M-22 10 L0 -14 L22 10 Z" fill="#ffffff" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>'
    if flip:
        arrow = f'<g transform="scale(1 -1)">{arrow}</g>'
    add(f"DressUp/{name}.png", (96, 40),
        '<rect x="3" y="3" width="90" height="34" rx="17" fill="#b28dff" stroke="#ffffff" stroke-width="3"/>'
        f'<g transform="translate(48 21)">{arrow}</g>')

add("DressUp/mainGrid.png", (100, 480),
    '<rect x="4" y="8" width="92" height="468" rx="30" fill="#000000" fill-opacity="0.12"/>'
    '<rect x="4" y="4" width="92" height="468" rx="30" fill="#fffaf2" stroke="#c3a6ff" stroke-width="6"/>')
add("DressUp/grid.png", (115, 370),
    '<rect x="4" y="8" width="107" height="358" rx="22" fill="#000000" fill-opacity="0.12"/>'
    '<rect x="4" y="4" width="107" height="358" rx="22" fill="#ffffff" stroke="#ffc5d7" stroke-width="6"/>')

# The hint hand points down at the put-on point: its fingertip is the
# picture's bottom middle, the layouts' anchor (0.5, 0).
add("DressUp/hintHand.png", (60, 76),
    '<g transform="translate(30 76) rotate(180)">'
    f'<rect x="-9" y="0" width="18" height="40" rx="9" fill="{SKIN}" stroke="#d9a27a" stroke-width="2.5"/>'
    f'<rect x="-20" y="28" width="40" height="34" rx="13" fill="{SKIN}" stroke="#d9a27a" stroke-width="2.5"/>'
    f'<rect x="-26" y="34" width="12" height="22" rx="6" fill="{SKIN}" stroke="#d9a27a" stroke-width="2.5"/>'
    '<rect x="-16" y="60" width="32" height="14" rx="5" fill="#8fd3ff" stroke="#4f9fd6" stroke-width="2.5"/>'
    '<rect x="-5" y="4" width="4" height="12" rx="2" fill="#ffffff"/></g>')


# ------------------------------------------------------------------ the room
def room():
    wall = ('<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fde7f3"/>'
            '<stop offset="1" stop-color="#f3e4ff"/></linearGradient>'
            '<linearGradient id="floor" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f1c98f"/>'
            '<stop offset="1" stop-color="#dcae72"/></linearGradient></defs>'
            '<rect width="960" height="640" fill="url(#wall)"/>')
    dots = "".join(star(x + (30 if (y // 70) % 2 else 0), y, 7, "#ffffff", extra='fill-opacity="0.8"')
                   for y in range(40, 460, 70) for x in range(20, 960, 60))
    floor = ('<rect y="462" width="960" height="178" fill="url(#floor)"/>'
             '<rect y="452" width="960" height="16" fill="#ffffff" stroke="#e8d6f5" stroke-width="2"/>'
             + "".join(f'<path d="M0 {y} H960" stroke="#c99a60" stroke-width="2"/>' for y in (510, 565, 620))
             + "".join(f'<path d="M{x} {y0} V{y0 + 55}" stroke="#c99a60" stroke-width="2"/>'
                       for y0, off in ((510, 0), (565, 80), (620, 40)) for x in range(60 + off, 960, 160)))
    rug = ('<ellipse cx="430" cy="560" rx="190" ry="46" fill="#b9e4ff" stroke="#8fc8f0" stroke-width="5"/>'
           '<ellipse cx="430" cy="560" rx="150" ry="32" fill="none" stroke="#ffffff" stroke-width="4" '
           'stroke-dasharray="10 8"/>')
    # The window behind the curtains (the curtains are sprites of their own).
    window = ('<rect x="548" y="118" width="154" height="196" rx="12" fill="#ffffff" stroke="#e0c9ef" stroke-width="6"/>'
              '<rect x="560" y="130" width="130" height="172" rx="6" fill="#bfe6ff"/>'
              '<circle cx="660" cy="166" r="20" fill="#fff1a8"/>'
              '<path d="M566 270 Q600 240 640 262 Q670 246 690 262 V302 H566 Z" fill="#a8e6a1"/>'
              '<path d="M625 130 V302 M560 216 H690" stroke="#ffffff" stroke-width="6"/>')
    rail = '<rect x="530" y="104" width="190" height="10" rx="5" fill="#c89b6d"/>'
    mirror = ('<ellipse cx="190" cy="228" rx="104" ry="132" fill="#c89b6d" stroke="#9a7048" stroke-width="5"/>'
              '<ellipse cx="190" cy="228" rx="88" ry="116" fill="#e6f6ff"/>'
              '<path d="M130 170 Q150 140 176 128" stroke="#ffffff" stroke-width="8" stroke-linecap="round" fill="none"/>')
    return wall + dots + floor + rug + window + rail + mirror


add("DressUp/room.png", (960, 640), room())
add("DressUp/mirrorShelf.png", (240, 46),
    '<rect x="4" y="6" width="232" height="34" rx="12" fill="#c89b6d" stroke="#9a7048" stroke-width="5"/>'
    '<rect x="16" y="10" width="208" height="8" rx="4" fill="#ffffff" fill-opacity="0.35"/>')
for side, flip in (("L", False), ("R", True)):
    art = ('<path d="M4 4 H66 Q58 100 70 196 Q40 206 14 196 Q0 100 4 4 Z" fill="#ff8fab" stroke="#d9607f" '
           'stroke-width="4" stroke-linejoin="round"/>'
           + "".join(f'<path d="M{x} 10 Q{x - 6} 100 {x + 2} 192" stroke="#ffb3c8" stroke-width="4" fill="none"/>'
                     for x in (22, 42))
           + '<rect x="0" y="0" width="72" height="10" rx="5" fill="#d9607f"/>')
    if flip:
        art = f'<g transform="translate(74 0) scale(-1 1)">{art}</g>'
    add(f"DressUp/curtain{side}.png", (74, 206), art)

TABLE = {"pictures": PICTURES}
