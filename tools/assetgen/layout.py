"""The layout builder that layout sources (assets/layouts/**/*.py) use to
describe a node tree and its timeline; the generator writes the result as
layout JSON (docs/layout-format.md).

    from assetgen.layout import Layout, Timeline, node, sprite

    def build():
        root = node("menu", w=960, h=640, children=[
            sprite("title", "mainMenu/title.png", x=480, y=500)])
        tl = Timeline()
        tl.animation("titleIn", length=45).drops_in("title", to=(480, 500))
        return Layout(root, tl)
"""
import copy
import math

from . import shapes

TYPES = ("Node", "Sprite", "Particle", "Bone", "ProgressBar")
PROPERTIES = ("position", "scale", "rotation", "opacity", "color", "visible", "texture")
EASES = ("linear", "hold", "inOut")
ANCHORED = ("Sprite", "ProgressBar", "Particle")   # anchor defaults to the centre


class LayoutError(ValueError):
    pass


# ---------------------------------------------------------------- nodes

class Node:
    FIELDS = ("x", "y", "ax", "ay", "w", "h", "sx", "sy", "rot", "z", "opacity", "visible", "color",
              "tex", "blend", "plist", "midpoint", "rate", "percent")

    def __init__(self, name, type="Node", children=(), **fields):
        if not isinstance(name, str) or not name or "/" in name:
            raise LayoutError(f"a node name must be a non-empty string without '/': {name!r}")
        if type not in TYPES:
            raise LayoutError(f"node '{name}': unknown type '{type}' (known: {', '.join(TYPES)})")
        self.name = name
        self.type = type
        self.fields = {}
        self.children = []
        if "scale" in fields:
            s = fields.pop("scale")
            fields.setdefault("sx", s)
            fields.setdefault("sy", s)
        for key, value in fields.items():
            if key not in self.FIELDS:
                raise LayoutError(f"node '{name}': unknown field '{key}' (known: {', '.join(self.FIELDS)}, scale)")
            if value is not None:
                self.fields[key] = value
        if self.fields.get("blend", "alpha") not in ("alpha", "add"):
            raise LayoutError(f"node '{name}': blend must be 'alpha' or 'add'")
        if "color" in self.fields:
            self.fields["color"] = rgb(self.fields["color"], f"node '{name}' color")
        self.add(*children)

    def add(self, *children):
        for child in children:
            if isinstance(child, (list, tuple)):
                self.add(*child)
            elif isinstance(child, Node):
                self.children.append(child)
            else:
                raise LayoutError(f"node '{self.name}': a child must be a node, not {child!r}")
        return self

    def child(self, name):
        found = [c for c in self.children if c.name == name]
        if len(found) > 1:
            raise LayoutError(f"node '{self.name}' has {len(found)} children named '{name}'; "
                              "a timeline path through it would be ambiguous")
        return found[0] if found else None

    def find(self, path):
        """The node at a slash-separated child-name path ('' = this node)."""
        current = self
        for part in [p for p in path.split("/") if p] if path else []:
            nxt = current.child(part)
            if nxt is None:
                names = ", ".join(c.name for c in current.children) or "none"
                raise LayoutError(f"path '{path}': '{current.name}' has no child '{part}' (children: {names})")
            current = nxt
        return current

    def copy(self):
        return copy.deepcopy(self)

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def to_json(self):
        out = {"name": self.name, "type": self.type}
        anchor = 0.5 if self.type in ANCHORED else 0.0
        defaults = {"x": 0, "y": 0, "ax": anchor, "ay": anchor, "w": 0, "h": 0, "sx": 1, "sy": 1, "rot": 0,
                    "z": 0, "opacity": 255, "visible": True, "color": [255, 255, 255]}
        for key in self.FIELDS:
            if key not in self.fields:
                continue
            value = self.fields[key]
            if key in defaults and value == defaults[key] and key not in ("w", "h"):
                continue
            if key in ("w", "h") and value == 0:
                continue
            out[key] = number(value)
        if self.type == "ProgressBar":
            out.setdefault("midpoint", [0, 0.5])
            out.setdefault("rate", [1, 0])
            out.setdefault("percent", 0)
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


def node(name, x=0, y=0, children=(), **fields):
    """A plain group node (anchor 0, 0)."""
    return Node(name, "Node", children, x=x, y=y, **fields)


def sprite(name, tex, x=0, y=0, children=(), **fields):
    """A picture; its size comes from the picture unless w/h are given."""
    return Node(name, "Sprite", children, tex=tex, x=x, y=y, **fields)


def particle(name, plist, x=0, y=0, **fields):
    return Node(name, "Particle", (), plist=plist, x=x, y=y, **fields)


def bone(name, x=0, y=0, children=(), **fields):
    """A skeleton bone: a node that skins (sprites) and other bones hang on."""
    return Node(name, "Bone", children, x=x, y=y, **fields)


def progress_bar(name, tex, x=0, y=0, midpoint=(0, 0.5), rate=(1, 0), percent=0, **fields):
    """A horizontal bar that fills from the midpoint along the rate."""
    return Node(name, "ProgressBar", (), tex=tex, x=x, y=y, midpoint=list(midpoint), rate=list(rate),
                percent=percent, **fields)


# ---------------------------------------------------------------- values

def number(v):
    if isinstance(v, bool) or isinstance(v, str):
        return v
    if isinstance(v, (list, tuple)):
        return [number(x) for x in v]
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    return v


def rgb(value, what):
    if isinstance(value, (list, tuple)) and len(value) == 3 and all(isinstance(c, (int, float)) for c in value):
        if not all(0 <= c <= 255 for c in value):
            raise LayoutError(f"{what}: channels must be 0..255")
        return [int(round(c)) for c in value]
    try:
        r, g, b, _ = shapes.rgba(value)
    except shapes.ShapeError as e:
        raise LayoutError(f"{what}: {e}")
    return [r, g, b]


def pair(value, what):
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return [value, value]
    if isinstance(value, (list, tuple)) and len(value) == 2 and all(
            isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
        return list(value)
    raise LayoutError(f"{what}: expected [x, y]")


def key_value(prop, value, what):
    if prop == "position":
        return pair(value, what) if not isinstance(value, (int, float)) else _bad(what, "[x, y]")
    if prop == "scale":
        return pair(value, what)
    if prop in ("rotation", "opacity"):
        if not isinstance(value, (int, float)) or isinstance(value, bool):
            _bad(what, "a number")
        if prop == "opacity" and not 0 <= value <= 255:
            _bad(what, "an opacity 0..255")
        return value
    if prop == "color":
        return rgb(value, what)
    if prop == "visible":
        return value if isinstance(value, bool) else _bad(what, "true or false")
    if prop == "texture":
        return value if isinstance(value, str) and value else _bad(what, "a picture name")
    raise LayoutError(f"{what}: unknown property '{prop}' (known: {', '.join(PROPERTIES)})")


def _bad(what, expected):
    raise LayoutError(f"{what}: expected {expected}")


def rest_value(n, prop):
    """The value a property has in the layout itself (None: not known)."""
    f = n.fields
    if prop == "position":
        return [f.get("x", 0), f.get("y", 0)]
    if prop == "scale":
        return [f.get("sx", 1), f.get("sy", 1)]
    if prop == "rotation":
        return f.get("rot", 0)
    if prop == "opacity":
        return f.get("opacity", 255)
    if prop == "color":
        return f.get("color", [255, 255, 255])
    if prop == "visible":
        return f.get("visible", True)
    return f.get("tex")


def lerp(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(len(a))]


# ---------------------------------------------------------------- timeline

class Timeline:
    """One file's timeline: keyframe tracks on one frame axis, and named
    animations that are frame ranges of it (end frame included)."""

    def __init__(self, fps=60, duration=None, rest_keys=True):
        self.fps = fps
        self.duration = duration
        self.rest_keys = rest_keys
        self.animations = []
        self.tracks = {}            # (path, property) -> {frame: (value, ease)}

    def animation(self, name, start=None, end=None, length=None):
        """A named range. Without start it follows the previous animation
        (one frame later, so ranges never share a frame); give end or length."""
        if any(a.name == name for a in self.animations):
            raise LayoutError(f"animation '{name}' is declared twice")
        if start is None:
            start = max((a.end + 1 for a in self.animations), default=0)
        if end is None:
            if length is None:
                raise LayoutError(f"animation '{name}': give end or length")
            end = start + length
        if not (isinstance(start, int) and isinstance(end, int) and 0 <= start < end):
            raise LayoutError(f"animation '{name}': frames must be whole numbers with 0 <= start < end")
        for other in self.animations:
            if start <= other.end and other.start <= end:
                raise LayoutError(f"animation '{name}' ({start}-{end}) overlaps '{other.name}' "
                                  f"({other.start}-{other.end})")
        anim = Animation(self, name, start, end)
        self.animations.append(anim)
        return anim

    def key(self, path, prop, frame, value, ease=None):
        """A key at an absolute frame."""
        what = f"track '{path}' {prop} frame {frame}"
        if not isinstance(frame, int) or frame < 0:
            raise LayoutError(f"{what}: the frame must be a whole number >= 0")
        if ease is not None and ease not in EASES:
            raise LayoutError(f"{what}: unknown ease '{ease}' (known: {', '.join(EASES)})")
        value = key_value(prop, value, what)
        track = self.tracks.setdefault((path, prop), {})
        if frame in track and track[frame][0] != value:
            raise LayoutError(f"{what}: two different keys at the same frame")
        track[frame] = (value, ease)
        return self

    def embed(self, other, under="", only=None):
        """Appends another layout's (or timeline's) animations here, with
        their track paths moved below the node at `under`, so a character's
        animations can be played from a scene that embeds the character."""
        source = other.timeline if isinstance(other, Layout) else other
        added = []
        for anim in source.animations:
            if only is not None and anim.name not in only:
                continue
            mine = self.animation(anim.name, length=anim.end - anim.start)
            shift = mine.start - anim.start
            for (path, prop), keys in source.tracks.items():
                new_path = "/".join(p for p in (under, path) if p)
                for frame, (value, ease) in keys.items():
                    if anim.start <= frame <= anim.end:
                        self.key(new_path, prop, frame + shift, value, ease)
            added.append(mine)
        return added

    def last_frame(self):
        frames = [a.end for a in self.animations]
        frames += [f for keys in self.tracks.values() for f in keys]
        return max(frames + [self.duration or 0])

    def to_json(self, root):
        tracks = []
        for (path, prop), keys in self.tracks.items():
            try:
                target = root.find(path)
            except LayoutError as e:
                raise LayoutError(f"track {prop}: {e}")
            keys = dict(keys)
            rest = rest_value(target, prop)
            if self.rest_keys and min(keys) > 0 and rest is not None:
                # Before its first key a track holds that key's value; start
                # it from the node's rest value so the animations that come
                # earlier on the frame axis show the node as laid out.
                keys[0] = (rest, "hold")
            frames = sorted(keys)
            out = []
            for i, frame in enumerate(frames):
                value, ease = keys[frame]
                if ease is None and i + 1 < len(frames) and not self._same_animation(frame, frames[i + 1]):
                    # The next key belongs to another animation: hold this
                    # animation's last value rather than drift towards it.
                    ease = "hold"
                k = {"frame": frame, "value": number(value)}
                if ease not in (None, "linear"):
                    k["ease"] = ease
                out.append(k)
            tracks.append({"path": path, "property": prop, "keys": out})
        duration = self.last_frame()
        if self.duration is not None and self.duration < duration:
            raise LayoutError(f"the timeline's duration {self.duration} is shorter than its last frame {duration}")
        return {"fps": self.fps, "duration": duration,
                "animations": [{"name": a.name, "start": a.start, "end": a.end} for a in self.animations],
                "tracks": tracks}

    def _same_animation(self, a, b):
        return any(an.start <= a and b <= an.end for an in self.animations)


class Animation:
    """Keys written inside one named animation; frames are relative to its
    start. The helpers below cover the motions the game uses most."""

    def __init__(self, timeline, name, start, end):
        self.timeline = timeline
        self.name = name
        self.start = start
        self.end = end

    @property
    def length(self):
        return self.end - self.start

    def key(self, path, prop, frame, value, ease=None):
        frame = int(round(frame))
        if not 0 <= frame <= self.length:
            raise LayoutError(f"animation '{self.name}': frame {frame} is outside 0..{self.length}")
        self.timeline.key(path, prop, self.start + frame, value, ease)
        return self

    def track(self, path, prop, keys):
        """keys: [(frame, value), (frame, value, ease), ...]."""
        for k in keys:
            self.key(path, prop, *k)
        return self

    def _span(self, at, frames):
        frames = self.length - at if frames is None else frames
        if frames <= 0 or at + frames > self.length:
            raise LayoutError(f"animation '{self.name}': frames {at}..{at + frames} do not fit in 0..{self.length}")
        return at, frames

    # -- helpers

    def breathing(self, path, amount=0.03, base=1.0, at=0, frames=None, cycles=1):
        """Scale base -> base * (1 + amount) -> base, smoothly, `cycles` times:
        loops seamlessly when the animation loops."""
        at, frames = self._span(at, frames)
        b = pair(base, "breathing base")
        step = frames / cycles
        for c in range(cycles):
            self.key(path, "scale", at + c * step, b, "inOut")
            self.key(path, "scale", at + c * step + step / 2, [v * (1 + amount) for v in b], "inOut")
        self.key(path, "scale", at + frames, b)
        return self

    def pulse(self, path, amount=0.15, times=1, base=1.0, at=0, frames=None):
        """A quick swell and back, `times` times."""
        return self.breathing(path, amount, base, at, frames, times)

    def drops_in(self, path, to, height=320, at=0, frames=None, fade=True):
        """Falls from `height` above its rest point, overshoots a little and
        settles there."""
        at, frames = self._span(at, frames if frames is not None else min(45, self.length - at))
        x, y = pair(to, "drops_in to")
        bounce = max(4, height * 0.05)
        self.key(path, "position", at, [x, y + height], "inOut")
        self.key(path, "position", at + frames * 0.6, [x, y - bounce], "inOut")
        self.key(path, "position", at + frames * 0.82, [x, y + bounce * 0.4], "inOut")
        self.key(path, "position", at + frames, [x, y])
        if fade:
            self.key(path, "opacity", at, 0)
            self.key(path, "opacity", at + frames * 0.4, 255)
        return self

    def fly_across(self, path, frm, to, at=0, frames=None, bob=0, bobs=2):
        """Straight across at an even speed, bobbing up and down `bobs` times
        by `bob` pixels on the way."""
        at, frames = self._span(at, frames)
        a, b = pair(frm, "fly_across from"), pair(to, "fly_across to")
        steps = max(1, bobs * 8) if bob else 1
        for i in range(steps + 1):
            t = i / steps
            p = lerp(a, b, t)
            if bob:
                p[1] += bob * math.sin(2 * math.pi * bobs * t)
            self.key(path, "position", at + frames * t, p)
        return self

    def to_point_and_back(self, path, home, target, at=0, go=20, stay=10, back=20, wiggle=0):
        """A tool moves to a point, stays (wiggling by `wiggle` degrees if
        asked) and comes back home."""
        self._span(at, go + stay + back)
        h, t = pair(home, "home"), pair(target, "target")
        self.key(path, "position", at, h, "inOut")
        self.key(path, "position", at + go, t)
        self.key(path, "position", at + go + stay, t, "inOut")
        self.key(path, "position", at + go + stay + back, h)
        if wiggle:
            self.key(path, "rotation", at + go, 0, "inOut")
            self.key(path, "rotation", at + go + stay / 4, wiggle, "inOut")
            self.key(path, "rotation", at + go + stay * 3 / 4, -wiggle, "inOut")
            self.key(path, "rotation", at + go + stay, 0)
        return self

    def swing(self, path, angles, at=0, frames=None):
        """Rotation through the angles, evenly spaced, smoothly."""
        at, frames = self._span(at, frames)
        for i, angle in enumerate(angles):
            self.key(path, "rotation", at + frames * i / (len(angles) - 1), angle, "inOut")
        return self

    def fade(self, path, frm, to, at=0, frames=None):
        at, frames = self._span(at, frames)
        self.key(path, "opacity", at, frm)
        self.key(path, "opacity", at + frames, to)
        return self

    def tint(self, path, frm, to, at=0, frames=None):
        at, frames = self._span(at, frames)
        self.key(path, "color", at, frm)
        self.key(path, "color", at + frames, to)
        return self

    def show(self, path, at=0):
        return self.key(path, "visible", at, True)

    def hide(self, path, at=0):
        return self.key(path, "visible", at, False)

    def texture(self, path, tex, at=0):
        return self.key(path, "texture", at, tex)


# ---------------------------------------------------------------- layout

class Layout:
    def __init__(self, root, timeline=None):
        if not isinstance(root, Node):
            raise LayoutError("a layout's root must be a node")
        self.root = root
        self.timeline = timeline or Timeline()

    def to_json(self):
        return {"version": 1, "root": self.root.to_json(), "timeline": self.timeline.to_json(self.root)}

    def refs(self):
        """Every picture and particle file the layout names."""
        names = set()
        for n in self.root.walk():
            for key in ("tex", "plist"):
                if key in n.fields:
                    names.add(n.fields[key])
        for (path, prop), keys in self.timeline.tracks.items():
            if prop == "texture":
                names.update(v for v, _ in keys.values())
        return sorted(names)


# The generator sets this while it builds a layout, so include() and load()
# can find other layout sources and record them as dependencies.
_loader = None


def load(name):
    """Another layout (by its output name, e.g. 'demo/Character.csb') as a
    Layout object of its own, to embed its tree or its animations."""
    if _loader is None:
        raise LayoutError("load() and include() work only while the generator builds a layout")
    return copy.deepcopy(_loader(name))


def include(name):
    """Copies of another layout's root children, to hang below a node of
    this layout; that layout's timeline then drives the same paths here."""
    return [c.copy() for c in load(name).root.children]
