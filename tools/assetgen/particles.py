"""Particle files: tables (assets/particles/*.json or *.py) of compact
emitter descriptions -> XML property lists with the engine's keys."""
import os
from xml.sax.saxutils import escape

from . import shapes
from .common import (Item, SourceError, check_name, code_version, find_sources, load_table,
                     resolve_likes, write_file)

KIND = "particle"
FOLDER = "particles"

# Every key the engine reads, its type and the value written when the
# description leaves it out.
KEYS = {
    "texture": ("string", None),
    "maxParticles": ("integer", 100),
    "duration": ("real", -1.0),
    "emissionRate": ("real", 20.0),
    "lifespan": ("real", 1.0), "lifespanVariance": ("real", 0.0),
    "angle": ("real", 90.0), "angleVariance": ("real", 0.0),
    "speed": ("real", 60.0), "speedVariance": ("real", 0.0),
    "gravityX": ("real", 0.0), "gravityY": ("real", 0.0),
    "sourceVarianceX": ("real", 0.0), "sourceVarianceY": ("real", 0.0),
    "startSize": ("real", 16.0), "startSizeVariance": ("real", 0.0),
    "endSize": ("real", 16.0), "endSizeVariance": ("real", 0.0),
    "startColor": ("color", [1.0, 1.0, 1.0, 1.0]),
    "endColor": ("color", [1.0, 1.0, 1.0, 0.0]),
    "startColorVariance": ("color", [0.0, 0.0, 0.0, 0.0]),
    "rotationStart": ("real", 0.0), "rotationEnd": ("real", 0.0),
    "additive": ("bool", False),
    "positionType": ("string", "free"),
}
# Shorthands: "gravity": [x, y] and "sourceVariance": [x, y]; a value with a
# Variance twin may be written [value, variance].
PAIRS = {"gravity": ("gravityX", "gravityY"), "sourceVariance": ("sourceVarianceX", "sourceVarianceY")}
POSITION_TYPES = ("free", "relative")


def collect(src):
    version = code_version("particles.py")
    entries = {}
    for full, rel in find_sources(src, FOLDER, (".json", ".py")):
        defaults, table = load_table(full, rel, "particles")
        for name, entry in table.items():
            check_name(name, [".plist"], rel, name)
            if name in entries:
                raise SourceError(rel, f"also declared in {entries[name][0]}", name)
            entries[name] = (rel, defaults, entry)
    items = []
    for name, desc in resolve_likes(entries).items():
        values = expand(desc, entries[name][0], name)
        items.append(Item(KIND, name, entries[name][0], {"keys": values, "v": version}, [name]))
    return items


def expand(desc, source, name):
    """The full key -> value map of a compact description (checked)."""
    def bad(msg):
        return SourceError(source, msg, name)
    values = {}
    explicit = {}
    for key, value in desc.items():
        if key == "comment":
            continue
        if key in PAIRS:
            if not (isinstance(value, list) and len(value) == 2):
                raise bad(f"'{key}' must be [x, y]")
            values[PAIRS[key][0]], values[PAIRS[key][1]] = value
        elif key in KEYS:
            if isinstance(value, list) and len(value) == 2 and f"{key}Variance" in KEYS:
                values[key], values[f"{key}Variance"] = value
            else:
                explicit[key] = value
        else:
            raise bad(f"unknown key '{key}' (known: {', '.join(sorted(set(KEYS) | set(PAIRS)))})")
    values.update(explicit)   # a key written out wins over a shorthand
    full = {}
    for key, (kind, default) in KEYS.items():
        value = values.get(key, default)
        if value is None:
            raise bad(f"'{key}' is required")
        if kind == "real":
            if not isinstance(value, (int, float)) or isinstance(value, bool):
                raise bad(f"'{key}' must be a number")
            value = float(value)
        elif kind == "integer":
            if not isinstance(value, int) or isinstance(value, bool) or value <= 0:
                raise bad(f"'{key}' must be a positive whole number")
        elif kind == "bool":
            if not isinstance(value, bool):
                raise bad(f"'{key}' must be true or false")
        elif kind == "string":
            if not isinstance(value, str) or not value:
                raise bad(f"'{key}' must be a string")
        elif kind == "color":
            value = colour(value, key, bad)
        full[key] = value
    if full["positionType"] not in POSITION_TYPES:
        raise bad(f"'positionType' must be one of {POSITION_TYPES}")
    return full


def colour(value, key, bad):
    """RGBA in 0..1 from [r, g, b, a] in 0..1, '#rrggbb(aa)', a palette name,
    or (for variances) one number for all four channels."""
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return [float(value)] * 4
    if isinstance(value, list) and len(value) == 4 and all(isinstance(v, (int, float)) for v in value):
        if not all(0 <= v <= 1 for v in value):
            raise bad(f"'{key}' channels must be between 0 and 1")
        return [float(v) for v in value]
    try:
        r, g, b, a = shapes.rgba(value)
    except shapes.ShapeError as e:
        raise bad(f"'{key}': {e}")
    return [round(r / 255, 4), round(g / 255, 4), round(b / 255, 4), round(a, 4)]


def real(v):
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def plist(values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key in sorted(values):
        kind = KEYS[key][0]
        v = values[key]
        lines.append(f"\t<key>{key}</key>")
        if kind == "real":
            lines.append(f"\t<real>{real(v)}</real>")
        elif kind == "integer":
            lines.append(f"\t<integer>{v}</integer>")
        elif kind == "bool":
            lines.append("\t<true/>" if v else "\t<false/>")
        elif kind == "string":
            lines.append(f"\t<string>{escape(v)}</string>")
        else:
            lines.append("\t<array>" + "".join(f"<real>{real(c)}</real>" for c in v) + "</array>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def build(item, src, out):
    values = item.recipe["keys"]
    write_file(os.path.join(out, item.outputs[0]), plist(values))
    return {"refs": [values["texture"]], "note": f"{values['maxParticles']} particles"}
