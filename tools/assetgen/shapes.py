"""SVG templates for the compact picture tables: each shape draws itself into
a box from a few parameters (colours, label, ...). Coordinates are SVG's: the
origin is the top left corner, y grows downwards."""
import math
from xml.sax.saxutils import escape

# Soft, child-friendly colours that tables may name instead of writing hex.
PALETTE = {
    "sky": "#8fd3ff", "blue": "#5aa9e6", "navy": "#3d5a80", "mint": "#8ee3c8",
    "green": "#7bd389", "leaf": "#4cb86b", "lemon": "#ffe66d", "sun": "#ffd23f",
    "orange": "#ffa45b", "peach": "#ffc8a2", "rose": "#ff8fab", "red": "#ff6b6b",
    "pink": "#ffb3c6", "lilac": "#c3a6ff", "purple": "#9b7fe6", "cream": "#fff6e0",
    "white": "#ffffff", "ink": "#3d3d5c", "skin": "#ffd9b8", "brown": "#b07a52",
    "grey": "#c9ccd6", "black": "#222233",
}

FONT = "DejaVu Sans"


class ShapeError(ValueError):
    pass


# ---------------------------------------------------------------- colours

def rgba(value):
    """'#rgb', '#rrggbb', '#rrggbbaa', a palette name, or [r, g, b(, a)] in
    0..255 -> (r, g, b, a) with a in 0..1."""
    if isinstance(value, (list, tuple)) and len(value) in (3, 4):
        a = value[3] if len(value) == 4 else 255
        return (int(value[0]), int(value[1]), int(value[2]), a / 255.0)
    if not isinstance(value, str):
        raise ShapeError(f"colour {value!r} is neither a name, '#hex' nor [r, g, b]")
    text = PALETTE.get(value, value)
    if not text.startswith("#") or len(text) not in (4, 7, 9):
        raise ShapeError(f"unknown colour {value!r} (use '#rrggbb' or one of {', '.join(sorted(PALETTE))})")
    h = text[1:]
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    try:
        r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
        a = int(h[6:8], 16) / 255.0 if len(h) == 8 else 1.0
    except ValueError:
        raise ShapeError(f"broken colour {value!r}")
    return (r, g, b, a)


def hexof(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in c[:3])


def mix(c, other, t):
    c, other = rgba(c), rgba(other)
    return hexof([c[i] + (other[i] - c[i]) * t for i in range(3)])


def darker(c, t=0.25):
    return mix(c, "#2a2440", t)


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)


def luminance(c):
    r, g, b, _ = rgba(c)
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


class Canvas:
    """Collects the <defs> (gradients, clips) a picture needs."""

    def __init__(self):
        self.defs = []
        self._next = 0

    def uid(self, prefix):
        self._next += 1
        return f"{prefix}{self._next}"

    def paint(self, value, attr="fill"):
        """Attributes for a fill or stroke: a colour, 'none', or a list of two
        or more colours for a top-to-bottom gradient."""
        if value is None or value == "none":
            return f'{attr}="none"'
        if isinstance(value, list) and value and isinstance(value[0], (str, list)) and not all(
                isinstance(v, (int, float)) for v in value):
            gid = self.uid("g")
            stops = []
            for i, c in enumerate(value):
                r = rgba(c)
                stops.append(f'<stop offset="{f(i / (len(value) - 1))}" stop-color="{hexof(r)}"'
                             + (f' stop-opacity="{f(r[3])}"' if r[3] < 1 else "") + "/>")
            self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">{"".join(stops)}</linearGradient>')
            return f'{attr}="url(#{gid})"'
        r = rgba(value)
        return f'{attr}="{hexof(r)}"' + (f' {attr}-opacity="{f(r[3])}"' if r[3] < 1 else "")

    def radial(self, inner, outer):
        gid = self.uid("r")
        a, b = rgba(inner), rgba(outer)
        self.defs.append(
            f'<radialGradient id="{gid}"><stop offset="0" stop-color="{hexof(a)}" stop-opacity="{f(a[3])}"/>'
            f'<stop offset="1" stop-color="{hexof(b)}" stop-opacity="{f(b[3])}"/></radialGradient>')
        return f'fill="url(#{gid})"'


# ---------------------------------------------------------------- helpers

def first_colour(fill):
    return fill[0] if isinstance(fill, list) and fill and not isinstance(fill[0], (int, float)) else fill


class Box:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def at(self, u, v):
        """A point given in the box's 0..1 units."""
        return self.x + u * self.w, self.y + v * self.h

    def square(self):
        s = min(self.w, self.h)
        return Box(self.x + (self.w - s) / 2, self.y + (self.h - s) / 2, s, s)

    def inset(self, d):
        return Box(self.x + d, self.y + d, max(1, self.w - 2 * d), max(1, self.h - 2 * d))


def path_in(box, commands):
    """commands: a list of ('M', u, v, ...) in 0..1 box units -> an SVG path."""
    out = []
    for cmd in commands:
        op, nums = cmd[0], cmd[1:]
        pts = []
        for i in range(0, len(nums), 2):
            x, y = box.at(nums[i], nums[i + 1])
            pts.append(f"{f(x)} {f(y)}")
        out.append(op + " " + " ".join(pts))
    return " ".join(out) + " Z"


def style(cv, p, default_stroke=True):
    fill = p.get("fill", "white")
    sw = p["strokeWidth"]
    stroke = p.get("stroke", "auto")
    if stroke == "auto":
        stroke = darker(first_colour(fill)) if default_stroke else "none"
    s = cv.paint(fill)
    if stroke != "none" and sw > 0:
        s += " " + cv.paint(stroke, "stroke") + f' stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s


def gloss(cv, box, radius):
    """A soft highlight on the upper part, so flat shapes look friendly."""
    g = Box(box.x + box.w * 0.08, box.y + box.h * 0.1, box.w * 0.84, box.h * 0.32)
    r = min(radius, g.h / 2)
    return (f'<rect x="{f(g.x)}" y="{f(g.y)}" width="{f(g.w)}" height="{f(g.h)}" rx="{f(r)}" '
            f'fill="#ffffff" fill-opacity="0.28"/>')


# ---------------------------------------------------------------- shapes
# Each takes (canvas, box, params) and returns (svg, label box).

def shape_none(cv, b, p):
    return "", b


def shape_rect(cv, b, p):
    return f'<rect x="{f(b.x)}" y="{f(b.y)}" width="{f(b.w)}" height="{f(b.h)}" {style(cv, p)}/>', b


def shape_rounded(cv, b, p):
    r = p.get("radius", min(b.w, b.h) * 0.22)
    svg = f'<rect x="{f(b.x)}" y="{f(b.y)}" width="{f(b.w)}" height="{f(b.h)}" rx="{f(r)}" {style(cv, p)}/>'
    if p.get("gloss"):
        svg += gloss(cv, b, r)
    return svg, b


def shape_capsule(cv, b, p):
    return shape_rounded(cv, b, dict(p, radius=min(b.w, b.h) / 2))


def shape_circle(cv, b, p):
    s = b.square()
    svg = f'<circle cx="{f(s.x + s.w / 2)}" cy="{f(s.y + s.h / 2)}" r="{f(s.w / 2)}" {style(cv, p)}/>'
    if p.get("gloss"):
        svg += (f'<ellipse cx="{f(s.x + s.w * 0.38)}" cy="{f(s.y + s.h * 0.3)}" rx="{f(s.w * 0.18)}" '
                f'ry="{f(s.h * 0.1)}" fill="#ffffff" fill-opacity="0.4"/>')
    return svg, s


def shape_ellipse(cv, b, p):
    return (f'<ellipse cx="{f(b.x + b.w / 2)}" cy="{f(b.y + b.h / 2)}" rx="{f(b.w / 2)}" ry="{f(b.h / 2)}" '
            f'{style(cv, p)}/>'), b


def star_points(b, points, inner, turn=0.0):
    cx, cy = b.x + b.w / 2, b.y + b.h / 2
    rx, ry = b.w / 2, b.h / 2
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2 + math.radians(turn)
        k = 1.0 if i % 2 == 0 else inner
        pts.append(f"{f(cx + math.cos(a) * rx * k)},{f(cy + math.sin(a) * ry * k * 1.0)}")
    return " ".join(pts)


def shape_star(cv, b, p):
    s = b.square()
    # A five-point star's top reaches the box edge; its lower tips sit a bit
    # higher, so move it down to look centred.
    n = int(p.get("points", 5))
    if n % 2 == 1:
        s = Box(s.x, s.y + s.h * 0.05, s.w, s.h)
    svg = f'<polygon points="{star_points(s, n, p.get("inner", 0.5), p.get("turn", 0))}" {style(cv, p)}/>'
    return svg, Box(s.x + s.w * 0.25, s.y + s.h * 0.3, s.w * 0.5, s.h * 0.4)


def shape_heart(cv, b, p):
    d = path_in(b, [("M", .5, .92), ("C", .12, .66, -.02, .38, .16, .18), ("C", .3, .04, .46, .1, .5, .26),
                    ("C", .54, .1, .7, .04, .84, .18), ("C", 1.02, .38, .88, .66, .5, .92)])
    svg = f'<path d="{d}" {style(cv, p)}/>'
    if p.get("gloss", True):
        hx, hy = b.at(.28, .26)
        svg += (f'<ellipse cx="{f(hx)}" cy="{f(hy)}" rx="{f(b.w * .08)}" ry="{f(b.h * .05)}" '
                f'transform="rotate(-35 {f(hx)} {f(hy)})" fill="#ffffff" fill-opacity="0.5"/>')
    return svg, Box(b.x + b.w * .2, b.y + b.h * .2, b.w * .6, b.h * .45)


def outlined_group(cv, p, parts):
    """Draws overlapping parts as one outlined blob: the outline pass first
    (thicker strokes), then the fill pass on top hides the inner lines."""
    fill = p.get("fill", "white")
    stroke = p.get("stroke", "auto")
    if stroke == "auto":
        stroke = darker(first_colour(fill), 0.2)
    sw = p["strokeWidth"]
    out = ""
    if stroke != "none" and sw > 0:
        out += f'<g {cv.paint(stroke)} {cv.paint(stroke, "stroke")} stroke-width="{f(sw * 2)}">{"".join(parts)}</g>'
    out += f'<g {cv.paint(fill)}>{"".join(parts)}</g>'
    return out


def shape_cloud(cv, b, p):
    def c(u, v, r):
        x, y = b.at(u, v)
        return f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * min(b.w, b.h * 1.6))}"/>'
    bx, by = b.at(.12, .5)
    parts = [c(.3, .55, .17), c(.52, .4, .22), c(.74, .55, .15),
             f'<rect x="{f(bx)}" y="{f(by)}" width="{f(b.w * .76)}" height="{f(b.h * .4)}" rx="{f(b.h * .2)}"/>']
    return outlined_group(cv, p, parts), Box(b.x + b.w * .15, b.y + b.h * .35, b.w * .7, b.h * .5)


def shape_glow(cv, b, p):
    s = b.square()
    colour = first_colour(p.get("fill", "white"))
    r = rgba(colour)
    return (f'<circle cx="{f(s.x + s.w / 2)}" cy="{f(s.y + s.h / 2)}" r="{f(s.w / 2)}" '
            f'{cv.radial(colour, [r[0], r[1], r[2], 0])}/>'), s


def shape_sparkle(cv, b, p):
    s = b.square()
    glow, _ = shape_glow(cv, s, p)
    cx, cy = s.x + s.w / 2, s.y + s.h / 2
    pts = []
    for i in range(8):
        a = math.pi * i / 4 - math.pi / 2
        k = 0.5 if i % 2 == 0 else 0.12
        pts.append(f"{f(cx + math.cos(a) * s.w * k)},{f(cy + math.sin(a) * s.h * k)}")
    core = p.get("core", "white")
    return glow + f'<polygon points="{" ".join(pts)}" {cv.paint(core)}/>', s


def eye(cx, cy, r, closed, sw):
    if closed:
        return (f'<path d="M {f(cx - r)} {f(cy)} Q {f(cx)} {f(cy + r * 1.1)} {f(cx + r)} {f(cy)}" fill="none" '
                f'stroke="{PALETTE["ink"]}" stroke-width="{f(sw)}" stroke-linecap="round"/>')
    return (f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{PALETTE["ink"]}"/>'
            f'<circle cx="{f(cx - r * .35)}" cy="{f(cy - r * .35)}" r="{f(r * .35)}" fill="#ffffff"/>')


def face_features(cv, s, p, cx_u=.5, cy_u=.55, scale=1.0):
    """Eyes, cheeks, nose and mouth of a round face centred at (cx_u, cy_u)."""
    u = s.w * scale
    cx, cy = s.at(cx_u, cy_u)
    closed = p.get("eyes", "open") == "closed"
    sw = max(1.5, u * .025)
    out = eye(cx - u * .14, cy - u * .03, u * .055, closed, sw) + eye(cx + u * .14, cy - u * .03, u * .055, closed, sw)
    cheek = p.get("cheeks", "rose")
    if cheek != "none":
        for side in (-1, 1):
            out += (f'<ellipse cx="{f(cx + side * u * .24)}" cy="{f(cy + u * .1)}" rx="{f(u * .07)}" '
                    f'ry="{f(u * .045)}" {cv.paint(cheek)} fill-opacity="0.55"/>')
    mouth = p.get("mouth", "smile")
    my = cy + u * .14
    if mouth == "open":
        out += (f'<ellipse cx="{f(cx)}" cy="{f(my + u * .02)}" rx="{f(u * .06)}" ry="{f(u * .05)}" '
                f'fill="#c8505f" stroke="{PALETTE["ink"]}" stroke-width="{f(sw * .8)}"/>')
    elif mouth == "o":
        out += (f'<circle cx="{f(cx)}" cy="{f(my + u * .02)}" r="{f(u * .035)}" fill="#c8505f" '
                f'stroke="{PALETTE["ink"]}" stroke-width="{f(sw * .8)}"/>')
    elif mouth != "none":
        out += (f'<path d="M {f(cx - u * .09)} {f(my)} Q {f(cx)} {f(my + u * .1)} {f(cx + u * .09)} {f(my)}" '
                f'fill="none" stroke="{PALETTE["ink"]}" stroke-width="{f(sw)}" stroke-linecap="round"/>')
    return out


def shape_face(cv, b, p):
    """A baby's head made of circles: ears, head, a curl of hair, a face."""
    s = b.square()
    skin = p.get("fill", "skin")
    q = dict(p, fill=skin)
    hair = p.get("hair", "brown")

    def circ(u, v, r, paint):
        x, y = s.at(u, v)
        return f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * s.w)}" {paint}/>'
    out = ""
    for side in (.11, .89):
        out += circ(side, .56, .1, style(cv, q))
        out += circ(side, .56, .055, cv.paint(darker(skin, .12)))
    out += circ(.5, .56, .4, style(cv, q))
    if hair != "none":
        hx, hy = s.at(.5, .2)
        sw = max(2, s.w * .03)
        out += (f'<path d="M {f(hx - s.w * .02)} {f(hy)} q {f(s.w * .02)} {f(-s.w * .1)} {f(s.w * .09)} {f(-s.w * .08)} '
                f'q {f(s.w * .04)} {f(s.w * .03)} {f(-s.w * .01)} {f(s.w * .06)}" fill="none" '
                f'{cv.paint(hair, "stroke")} stroke-width="{f(sw)}" stroke-linecap="round"/>')
    out += face_features(cv, s, p, .5, .58, 1.0)
    return out, s


def shape_shirt(cv, b, p):
    d = path_in(b, [("M", .36, .06), ("Q", .5, .2, .64, .06), ("L", .88, .14), ("L", 1, .4), ("L", .82, .5),
                    ("L", .8, .96), ("Q", .5, 1.0, .2, .96), ("L", .18, .5), ("L", 0, .4), ("L", .12, .14)])
    fill = p.get("fill", "red")
    out = f'<path d="{d}" {style(cv, p)}/>'
    cx1, cy1 = b.at(.36, .06)
    cx2, cy2 = b.at(.64, .06)
    qx, qy = b.at(.5, .2)
    out += (f'<path d="M {f(cx1)} {f(cy1)} Q {f(qx)} {f(qy)} {f(cx2)} {f(cy2)}" fill="none" '
            f'{cv.paint(p.get("collar", lighter(first_colour(fill), .5)), "stroke")} '
            f'stroke-width="{f(max(2, b.h * .05))}" stroke-linecap="round"/>')
    motif = p.get("motif", "star")
    mb = Box(b.x + b.w * .38, b.y + b.h * .42, b.w * .24, b.h * .26)
    accent = p.get("accent", "lemon")
    if motif == "star":
        out += shape_star(cv, mb, {"fill": accent, "strokeWidth": 0, "stroke": "none"})[0]
    elif motif == "heart":
        out += shape_heart(cv, mb, {"fill": accent, "strokeWidth": 0, "stroke": "none", "gloss": False})[0]
    return out, Box(b.x + b.w * .2, b.y + b.h * .35, b.w * .6, b.h * .5)


def shape_arm(cv, b, p):
    """A little arm hanging from the top edge, a round hand at the bottom."""
    skin = p.get("fill", "skin")
    q = dict(p, fill=skin)
    w = b.w * .62
    arm = (f'<rect x="{f(b.x + (b.w - w) / 2)}" y="{f(b.y)}" width="{f(w)}" height="{f(b.h * .8)}" rx="{f(w / 2)}" '
           f'{style(cv, q)}/>')
    hx, hy = b.at(.5, .8)
    hand = f'<circle cx="{f(hx)}" cy="{f(hy)}" r="{f(b.w * .5 - p["strokeWidth"])}" {style(cv, q)}/>'
    sleeve = p.get("sleeve")
    if sleeve:
        arm += (f'<rect x="{f(b.x + (b.w - w) / 2 - 1)}" y="{f(b.y)}" width="{f(w + 2)}" height="{f(b.h * .25)}" '
                f'rx="{f(w / 3)}" {cv.paint(sleeve)}/>')
    return arm + hand, b


def shape_legs(cv, b, p):
    """Two legs with feet under a nappy."""
    skin = p.get("skin", "skin")
    q = dict(p, fill=skin)
    out = ""
    lw = b.w * .26
    for u in (.3, .7):
        x = b.x + b.w * u - lw / 2
        out += f'<rect x="{f(x)}" y="{f(b.y + b.h * .3)}" width="{f(lw)}" height="{f(b.h * .55)}" rx="{f(lw / 2)}" {style(cv, q)}/>'
        fx, fy = b.at(u + (-.06 if u < .5 else .06), .88)
        out += f'<ellipse cx="{f(fx)}" cy="{f(fy)}" rx="{f(b.w * .17)}" ry="{f(b.h * .1)}" {style(cv, q)}/>'
    nappy = p.get("fill", "cream")
    d = path_in(b, [("M", .06, .04), ("L", .94, .04), ("L", .94, .3), ("Q", .5, .72, .06, .3)])
    out += f'<path d="{d}" {style(cv, dict(p, fill=nappy))}/>'
    tx, ty = b.at(.5, .12)
    out += f'<circle cx="{f(tx)}" cy="{f(ty)}" r="{f(b.h * .06)}" {cv.paint(p.get("accent", "rose"))}/>'
    return out, b


def shape_bee(cv, b, p):
    """A friendly bee made of circles and ellipses, facing right."""
    s = b
    body = p.get("fill", "lemon")
    ink = PALETTE["ink"]
    sw = p["strokeWidth"]
    out = ""
    for u, v, rot in ((.42, .24, -20), (.58, .22, 15)):
        x, y = s.at(u, v)
        out += (f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(s.w * .13)}" ry="{f(s.h * .2)}" transform="rotate({rot} {f(x)} {f(y)})" '
                f'fill="#ffffff" fill-opacity="0.8" stroke="{PALETTE["sky"]}" stroke-width="{f(sw)}"/>')
    bx, by = s.at(.45, .6)
    clip = cv.uid("c")
    cv.defs.append(f'<clipPath id="{clip}"><ellipse cx="{f(bx)}" cy="{f(by)}" rx="{f(s.w * .3)}" ry="{f(s.h * .3)}"/></clipPath>')
    out += f'<ellipse cx="{f(bx)}" cy="{f(by)}" rx="{f(s.w * .3)}" ry="{f(s.h * .3)}" {cv.paint(body)}/>'
    for u in (.36, .5):
        x, _ = s.at(u, 0)
        out += f'<rect x="{f(x)}" y="{f(s.y)}" width="{f(s.w * .07)}" height="{f(s.h)}" fill="{ink}" clip-path="url(#{clip})"/>'
    out += (f'<ellipse cx="{f(bx)}" cy="{f(by)}" rx="{f(s.w * .3)}" ry="{f(s.h * .3)}" fill="none" '
            f'stroke="{darker(body, .35)}" stroke-width="{f(sw)}"/>')
    tx, ty = s.at(.15, .6)
    out += f'<polygon points="{f(tx)},{f(ty - s.h * .05)} {f(tx - s.w * .08)},{f(ty)} {f(tx)},{f(ty + s.h * .05)}" fill="{ink}"/>'
    hx, hy = s.at(.78, .52)
    hr = min(s.w, s.h) * .2
    out += f'<circle cx="{f(hx)}" cy="{f(hy)}" r="{f(hr)}" {cv.paint(body)} stroke="{darker(body, .35)}" stroke-width="{f(sw)}"/>'
    out += eye(hx + hr * .3, hy - hr * .15, hr * .18, False, sw)
    out += (f'<path d="M {f(hx + hr * .05)} {f(hy + hr * .35)} Q {f(hx + hr * .35)} {f(hy + hr * .6)} {f(hx + hr * .65)} {f(hy + hr * .3)}" '
            f'fill="none" stroke="{ink}" stroke-width="{f(sw)}" stroke-linecap="round"/>')
    out += f'<ellipse cx="{f(hx + hr * .2)}" cy="{f(hy + hr * .3)}" rx="{f(hr * .16)}" ry="{f(hr * .1)}" {cv.paint("rose")} fill-opacity="0.6"/>'
    return out, b


def shape_rattle(cv, b, p):
    """A baby's rattle: a ball on a handle, held at the bottom."""
    head = p.get("fill", "lilac")
    handle = p.get("handle", "mint")
    hw = b.w * .22
    out = (f'<rect x="{f(b.x + (b.w - hw) / 2)}" y="{f(b.y + b.h * .45)}" width="{f(hw)}" height="{f(b.h * .5)}" '
           f'rx="{f(hw / 2)}" {style(cv, dict(p, fill=handle))}/>')
    rx, ry = b.at(.5, .5)
    out += (f'<ellipse cx="{f(rx)}" cy="{f(ry)}" rx="{f(b.w * .2)}" ry="{f(b.h * .04)}" '
            f'{style(cv, dict(p, fill=darker(handle, .1)))}/>')
    s = Box(b.x + b.w * .1, b.y, b.w * .8, b.w * .8)
    out += shape_circle(cv, s, dict(p, fill=head, gloss=True))[0]
    for u, v in ((.35, .4), (.62, .32), (.55, .62), (.3, .68)):
        x, y = s.at(u, v)
        out += f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(s.w * .06)}" {cv.paint(p.get("accent", "white"))}/>'
    return out, s


def shape_button(cv, b, p):
    """A rounded push button with a darker base below its face; 'pressed'
    moves the face down onto the base."""
    depth = p.get("depth", b.h * .1)
    r = p.get("radius", min(b.w, b.h) * .3)
    fill = p.get("fill", "blue")
    base = Box(b.x, b.y + depth, b.w, b.h - depth)
    face = Box(b.x, b.y + (depth if p.get("pressed") else 0), b.w, b.h - depth)
    out = (f'<rect x="{f(base.x)}" y="{f(base.y)}" width="{f(base.w)}" height="{f(base.h)}" rx="{f(r)}" '
           f'{style(cv, dict(p, fill=darker(first_colour(fill), .3)))}/>')
    out += (f'<rect x="{f(face.x)}" y="{f(face.y)}" width="{f(face.w)}" height="{f(face.h)}" rx="{f(r)}" '
            f'{style(cv, p)}/>')
    if p.get("gloss", True):
        out += gloss(cv, face, r)
    return out, face


def shape_bar(cv, b, p):
    """A progress bar's fill: a glossy capsule."""
    return shape_rounded(cv, b, dict(p, radius=min(b.w, b.h) / 2, gloss=p.get("gloss", True)))


def shape_track(cv, b, p):
    """A progress bar's frame: a capsule with a sunken inner groove."""
    out, _ = shape_rounded(cv, b, dict(p, radius=min(b.w, b.h) / 2))
    inner = b.inset(min(b.w, b.h) * .18)
    out += (f'<rect x="{f(inner.x)}" y="{f(inner.y)}" width="{f(inner.w)}" height="{f(inner.h)}" '
            f'rx="{f(min(inner.w, inner.h) / 2)}" {cv.paint(p.get("groove", darker(first_colour(p.get("fill", "white")), .15)))}/>')
    return out, b


def shape_banner(cv, b, p):
    """A title ribbon: a rounded band with folded tails at both ends."""
    fill = p.get("fill", "rose")
    tail = darker(first_colour(fill), .2)
    out = ""
    for side in (0, 1):
        u0, u1 = (0, .16) if side == 0 else (1, .84)
        d = path_in(b, [("M", u1, .3), ("L", u0, .3), ("L", (u0 + u1) / 2 + (.04 if side == 0 else -.04), .62),
                        ("L", u0, .95), ("L", u1, .95)])
        out += f'<path d="{d}" {style(cv, dict(p, fill=tail))}/>'
    band = Box(b.x + b.w * .08, b.y, b.w * .84, b.h * .8)
    out += shape_rounded(cv, band, dict(p, radius=band.h * .3, gloss=p.get("gloss", True)))[0]
    return out, band


SHAPES = {
    "none": shape_none, "rect": shape_rect, "rounded": shape_rounded, "capsule": shape_capsule,
    "circle": shape_circle, "ellipse": shape_ellipse, "star": shape_star, "heart": shape_heart,
    "cloud": shape_cloud, "glow": shape_glow, "sparkle": shape_sparkle, "face": shape_face,
    "shirt": shape_shirt, "arm": shape_arm, "legs": shape_legs, "bee": shape_bee, "rattle": shape_rattle,
    "button": shape_button, "bar": shape_bar, "track": shape_track, "banner": shape_banner,
}


# ---------------------------------------------------------------- label

def label_svg(cv, box, p):
    text = str(p["label"])
    lines = text.split("\n")
    longest = max(len(line) for line in lines) or 1
    bold = p.get("bold", True)
    width_em = 0.68 if bold else 0.6    # DejaVu Sans' average glyph width
    size = p.get("labelSize") or min(box.h * 0.56 / len(lines), box.w * 0.86 / (longest * width_em))
    colour = p.get("labelColor")
    fill = first_colour(p.get("fill", "white"))
    if colour is None:
        colour = "ink" if p.get("shape") == "none" or luminance(fill) > 0.72 else "white"
    outline = p.get("labelOutline", "auto")
    if outline == "auto":
        outline = darker(fill, .45) if luminance(colour) > 0.6 else "none"
    cx = box.x + box.w / 2
    top = box.y + box.h / 2 - size * 1.15 * (len(lines) - 1) / 2
    out = ""
    for i, line in enumerate(lines):
        y = top + i * size * 1.15 + size * 0.36     # baseline so the x-height sits in the middle
        attrs = (f'x="{f(cx)}" y="{f(y)}" text-anchor="middle" font-family="{p.get("font", FONT)}" '
                 f'font-size="{f(size)}" font-weight="{"bold" if bold else "normal"}"')
        if outline != "none":
            out += (f'<text {attrs} fill="none" {cv.paint(outline, "stroke")} stroke-width="{f(max(1.5, size * .14))}" '
                    f'stroke-linejoin="round">{escape(line)}</text>')
        out += f'<text {attrs} {cv.paint(colour)}>{escape(line)}</text>'
    return out


# ---------------------------------------------------------------- picture

KNOWN = {"size", "shape", "fill", "stroke", "strokeWidth", "radius", "gloss", "label", "labelColor",
         "labelSize", "labelOutline", "font", "bold", "shadow", "background", "padding", "layers",
         "points", "inner", "turn", "core", "eyes", "mouth", "cheeks", "hair", "collar", "motif", "accent",
         "sleeve", "skin", "handle", "depth", "pressed", "groove", "box", "comment", "rotate", "markup"}


def draw_layer(cv, box, p):
    shape = p.get("shape", "rounded")
    if shape not in SHAPES:
        raise ShapeError(f"unknown shape '{shape}' (known: {', '.join(sorted(SHAPES))})")
    unknown = set(p) - KNOWN
    if unknown:
        raise ShapeError(f"unknown field(s) {sorted(unknown)}")
    p = dict(p)
    p.setdefault("strokeWidth", max(2.0, min(box.w, box.h) * 0.045))
    inner = box.inset(p["strokeWidth"] / 2)
    out = ""
    if p.get("shadow"):
        d = max(2.0, min(box.w, box.h) * 0.05)
        shadow, _ = SHAPES[shape](cv, Box(inner.x, inner.y + d, inner.w, inner.h - d),
                                  dict(p, fill="#000000", stroke="none", gloss=False))
        out += f'<g opacity="0.18">{shadow}</g>'
        inner = Box(inner.x, inner.y, inner.w, inner.h - d)
    svg, label_box = SHAPES[shape](cv, inner, p)
    out += svg
    if p.get("label") not in (None, ""):
        out += label_svg(cv, label_box, p)
    if p.get("rotate"):
        cx, cy = box.x + box.w / 2, box.y + box.h / 2
        out = f'<g transform="rotate({f(p["rotate"])} {f(cx)} {f(cy)})">{out}</g>'
    return out


def picture_svg(p):
    """The SVG text of one picture entry."""
    size = p.get("size")
    if (not isinstance(size, list) or len(size) != 2
            or not all(isinstance(v, (int, float)) and 1 <= v <= 4096 for v in size)):
        raise ShapeError("'size' must be [width, height] in pixels (1..4096)")
    w, h = size
    cv = Canvas()
    pad = p.get("padding", 0)
    body = ""
    if p.get("background") not in (None, "none"):
        body += f'<rect x="0" y="0" width="{w}" height="{h}" {cv.paint(p["background"])}/>'
    main = {k: v for k, v in p.items() if k not in ("size", "layers", "background", "padding", "comment")}
    if "markup" in main:
        # SVG elements a .py table composed itself, in the picture's pixels
        # (top-left origin): art no template draws, still one entry a picture.
        if not isinstance(main["markup"], str):
            raise ShapeError("'markup' must be a string of SVG elements")
        body += main["markup"]
    else:
        body += draw_layer(cv, Box(pad, pad, w - 2 * pad, h - 2 * pad), main)
    for i, layer in enumerate(p.get("layers", [])):
        if not isinstance(layer, dict):
            raise ShapeError(f"layer {i} must be an object")
        lb = layer.get("box", [0, 0, w, h])
        if not (isinstance(lb, list) and len(lb) == 4):
            raise ShapeError(f"layer {i}: 'box' must be [x, y, width, height] (top left origin)")
        layer = {k: v for k, v in layer.items() if k != "box"}
        layer.setdefault("shape", "rounded")
        try:
            body += draw_layer(cv, Box(*lb), layer)
        except ShapeError as e:
            raise ShapeError(f"layer {i}: {e}")
    defs = f"<defs>{''.join(cv.defs)}</defs>" if cv.defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{defs}{body}</svg>\n')
