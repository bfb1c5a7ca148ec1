"""Pictures: compact tables of template shapes (assets/pictures/*.json or
*.py) and hand-written SVG files (assets/pictures/**/*.svg), rendered to PNG
with rsvg-convert."""
import os
import re
import tempfile

from . import shapes
from .common import (Item, SourceError, check_name, code_version, find_sources, load_table,
                     resolve_likes, run, write_file)

KIND = "picture"
FOLDER = "pictures"
TOOLS = ["rsvg-convert"]


def collect(src):
    """All picture items, or raises SourceError on the first broken table."""
    version = code_version("pictures.py", "shapes.py")
    items = []
    entries = {}
    for full, rel in find_sources(src, FOLDER, (".json", ".py")):
        defaults, table = load_table(full, rel, "pictures")
        for name, entry in table.items():
            check_name(name, [".png"], rel, name)
            if name in entries:
                raise SourceError(rel, f"also declared in {entries[name][0]}", name)
            entries[name] = (rel, defaults, entry)
    for name, recipe in resolve_likes(entries).items():
        items.append(Item(KIND, name, entries[name][0], {"table": recipe, "v": version}, [name], tools=TOOLS))
    for full, rel in find_sources(src, FOLDER, (".svg",)):
        name = os.path.relpath(full, os.path.join(src, FOLDER))[:-4] + ".png"
        check_name(name, [".png"], rel)
        items.append(Item(KIND, name, rel, {"svg": rel, "v": version}, [name], deps=[rel], tools=TOOLS))
    return items


def build(item, src, out):
    recipe = item.recipe
    if "table" in recipe:
        try:
            svg = shapes.picture_svg(recipe["table"])
        except shapes.ShapeError as e:
            raise SourceError(item.source, str(e), item.name)
        size = recipe["table"]["size"]
    else:
        with open(os.path.join(src, recipe["svg"]), encoding="utf-8") as f:
            svg = f.read()
        size = svg_size(svg, item.source)
    target = os.path.join(out, item.outputs[0])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory(dir=os.path.dirname(target), prefix=".pic") as tmp:
        svg_path = os.path.join(tmp, "in.svg")
        png_path = os.path.join(tmp, "out.png")
        write_file(svg_path, svg)
        run(["rsvg-convert", "--format", "png", "--width", str(size[0]), "--height", str(size[1]),
             "--output", png_path, svg_path])
        os.replace(png_path, target)
    return {"note": f"{size[0]}x{size[1]}"}


def svg_size(svg, source):
    """The pixel size a hand-written SVG asks for (width/height attributes of
    the root element, or its viewBox)."""
    root = re.search(r"<svg\b[^>]*>", svg, re.S)
    if not root:
        raise SourceError(source, "no <svg> element")
    tag = root.group(0)

    def attr(name):
        m = re.search(r'\s%s\s*=\s*["\']\s*([0-9.]+)\s*(px)?\s*["\']' % name, tag)
        return float(m.group(1)) if m else None
    w, h = attr("width"), attr("height")
    if w is None or h is None:
        m = re.search(r'viewBox\s*=\s*["\']\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+)', tag)
        if not m:
            raise SourceError(source, "the <svg> element needs width and height in pixels (or a viewBox)")
        w, h = float(m.group(1)), float(m.group(2))
    return [round(w), round(h)]
