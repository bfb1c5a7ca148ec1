"""Drawing helpers for the dress-up pictures (dressup.py): clothes in the
coordinates of the bone they hang on, patterns clipped to a shape, and the
skeleton's bone places that tie the pictures to the layouts
(assets/layouts/_dressup.py holds the same numbers).

Every function returns SVG elements in the bone's own space, y down, the
origin at the bone; pictures put that origin in their centre, so every skin
sprite keeps the default centre anchor."""
import math

SKIN = "#ffd9b8"
SKIN_EDGE = "#e8b48e"
INK = "#3d3d5c"

# Picture frames (width, height), each centred on its bone.
TORSO = (180, 280)   # dressBone / pentBone / upperDressBone / lowerDressBone: the hips
SLEEVE = (70, 120)   # the shoulder bones
HEAD = (220, 220)    # hairBone / closeEyeBone: the middle of the head
FOOT = (90, 60)      # the foot bones (the girl's shoes hang at the end of her shins)
ARM = (50, 240)
LEG = (56, 260)

# Bone places in the figure (y down, the hips at the origin) for thumbnails.
SHOULDER_L = (-52, -108)
SHOULDER_R = (52, -108)
ARM_TURN = 12              # degrees, clockwise for the left arm
HEAD_CENTRE = (0, -180)
ANKLE_L = (-22, 120)
ANKLE_R = (22, 120)


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def picture(frame, art):
    w, h = frame
    return f'<g transform="translate({fmt(w / 2)} {fmt(h / 2)})">{art}</g>'


def star(cx, cy, r, fill, inner=0.48, points=5, extra=""):
    p = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return f'<polygon points="{pts(p)}" fill="{fill}" {extra}/>'


def heart(cx, cy, s, fill, extra=""):
    d = (f"M{fmt(cx)} {fmt(cy + s * 0.9)} C {fmt(cx - s * 1.4)} {fmt(cy - s * 0.1)} {fmt(cx - s * 0.7)} "
         f"{fmt(cy - s * 1.1)} {fmt(cx)} {fmt(cy - s * 0.35)} C {fmt(cx + s * 0.7)} {fmt(cy - s * 1.1)} "
         f"{fmt(cx + s * 1.4)} {fmt(cy - s * 0.1)} {fmt(cx)} {fmt(cy + s * 0.9)} Z")
    return f'<path d="{d}" fill="{fill}" {extra}/>'


def flower(cx, cy, r, petal, centre="#ffd23f"):
    out = ""
    for i in range(5):
        a = 2 * math.pi * i / 5
        out += f'<circle cx="{fmt(cx + r * math.cos(a))}" cy="{fmt(cy + r * math.sin(a))}" r="{fmt(r * 0.7)}" fill="{petal}"/>'
    return out + f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.55)}" fill="{centre}"/>'


def pattern(kind, colour, box, step=22):
    """Pattern elements covering box (x, y, w, h)."""
    x0, y0, w, h = box
    out = ""
    if kind == "stripes":
        y, i = y0, 0
        while y < y0 + h:
            if i % 2:
                out += f'<rect x="{fmt(x0)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(step / 2)}" fill="{colour}"/>'
            y += step / 2
            i += 1
    elif kind == "vstripes":
        x = x0
        while x < x0 + w:
            out += f'<rect x="{fmt(x)}" y="{fmt(y0)}" width="{fmt(step / 4)}" height="{fmt(h)}" fill="{colour}"/>'
            x += step / 2
    elif kind == "checks":
        s = step / 2
        for j in range(int(h / s) + 1):
            for i in range(int(w / s) + 1):
                if (i + j) % 2 == 0:
                    out += (f'<rect x="{fmt(x0 + i * s)}" y="{fmt(y0 + j * s)}" width="{fmt(s)}" height="{fmt(s)}" '
                            f'fill="{colour}" fill-opacity="0.55"/>')
    elif kind == "zigzag":
        y = y0 + step / 2
        while y < y0 + h:
            line = [(x0 + i * step / 2, y + (0 if i % 2 else step / 3)) for i in range(int(w / (step / 2)) + 2)]
            out += f'<polyline points="{pts(line)}" fill="none" stroke="{colour}" stroke-width="4" stroke-linejoin="round"/>'
            y += step
    else:
        draw = {"dots": lambda x, y: f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(step * 0.2)}" fill="{colour}"/>',
                "stars": lambda x, y: star(x, y, step * 0.3, colour),
                "hearts": lambda x, y: heart(x, y, step * 0.22, colour),
                "flowers": lambda x, y: flower(x, y, step * 0.14, colour)}[kind]
        j = 0
        y = y0 + step / 2
        while y < y0 + h + step:
            x = x0 + (step / 2 if j % 2 else 0)
            while x < x0 + w + step:
                out += draw(x, y)
                x += step
            y += step * 0.85
            j += 1
    return out


def cloth(uid, d, fill, edge, kind=None, colour=None, box=(-100, -160, 200, 320), step=22, width=3.5):
    """A shape filled with a colour and a pattern clipped to it, outlined."""
    out = f'<path d="{d}" fill="{fill}"/>'
    if kind:
        out += (f'<clipPath id="{uid}"><path d="{d}"/></clipPath>'
                f'<g clip-path="url(#{uid})">{pattern(kind, colour, box, step)}</g>')
    return out + (f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="{fmt(width)}" '
                  f'stroke-linejoin="round" stroke-linecap="round"/>')


def mirror_x(art):
    return f'<g transform="scale(-1 1)">{art}</g>'


def placed(art, at, turn=0, scale=1.0):
    x, y = at
    t = f"translate({fmt(x)} {fmt(y)})"
    if turn:
        t += f" rotate({fmt(turn)})"
    if scale != 1.0:
        t += f" scale({fmt(scale)})"
    return f'<g transform="{t}">{art}</g>'


def card(size, art, view, fill="#fffaf2", edge="#ffc5d7"):
    """A thumbnail: a rounded card with art (drawn in figure space) fitted into
    its middle; view is the (x, y, w, h) of figure space to show."""
    w, h = size
    vx, vy, vw, vh = view
    inner = min(w, h) - 14
    s = min(inner / vw, inner / vh)
    tx = w / 2 - (vx + vw / 2) * s
    ty = h / 2 - (vy + vh / 2) * s
    return (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="{fill}" stroke="{edge}" stroke-width="3"/>'
            f'<g transform="translate({fmt(tx)} {fmt(ty)}) scale({fmt(s)})">{art}</g>')
