#!/usr/bin/env python3
"""Draws a generated layout at one timeline frame into a PNG, so a layout can
be checked by eye without the game:

    python3 tools/assetgen/preview.py build/assets/demo/DemoScene.csb \
        --frame 200 --out /tmp/scene.png          (or --anim wave --at 0.5)

Sprites, bones (as small marks), progress bars and particle emitters (a few
copies of their texture) are drawn with the engine's geometry: position,
anchor, scale, clockwise rotation, opacity cascading to children, visibility.
Tints and particle motion are not shown."""
import argparse
import base64
import json
import os
import random
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

SEARCH_PATHS = ["Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]
ANCHORED = ("Sprite", "ProgressBar", "Particle")


def resolve(root, name):
    for base in [""] + SEARCH_PATHS:
        path = os.path.join(root, base, name)
        if os.path.isfile(path):
            return path
    return None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def ease(t, kind):
    if kind == "hold":
        return 0.0
    if kind == "inOut":
        return 4 * t ** 3 if t < 0.5 else 1 - (-2 * t + 2) ** 3 / 2
    return t


def sample(keys, frame):
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            t = ease((frame - a["frame"]) / (b["frame"] - a["frame"]), a.get("ease", "linear"))
            va, vb = a["value"], b["value"]
            if isinstance(va, (bool, str)):
                return va
            if isinstance(va, list):
                return [x + (y - x) * t for x, y in zip(va, vb)]
            return va + (vb - va) * t
    return keys[-1]["value"]


def apply_timeline(root, timeline, frame):
    for track in timeline.get("tracks", []):
        node = root
        for part in [p for p in track["path"].split("/") if p]:
            node = next((c for c in node.get("children", []) if c["name"] == part), None)
            if node is None:
                break
        if node is None:
            continue
        v = sample(track["keys"], frame)
        prop = track["property"]
        if prop == "position":
            node["x"], node["y"] = v
        elif prop == "scale":
            node["sx"], node["sy"] = v
        elif prop == "rotation":
            node["rot"] = v
        elif prop == "opacity":
            node["opacity"] = v
        elif prop == "visible":
            node["visible"] = v
        elif prop == "texture":
            node["tex"] = v
        elif prop == "color":
            node["color"] = v


def image(path, w, h, opacity, clip_w=None):
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode()
    # A progress bar shows the left clip_w pixels: the image's own viewport
    # is that narrow and "slice" keeps the picture at its natural size.
    # Local space is y-up; flip the picture so it shows upright.
    return (f'<g transform="translate(0 {h}) scale(1 -1)" opacity="{opacity:.3f}">'
            f'<svg width="{w}" height="{h}" viewBox="0 0 {w} {h}"><image width="{clip_w if clip_w is not None else w}" '
            f'height="{h}" preserveAspectRatio="xMinYMin slice" href="data:image/png;base64,{data}"/></svg></g>')


def particle_size(assets, plist):
    path = resolve(assets, plist)
    if not path:
        return None, 16
    d = ET.parse(path).getroot().find("dict")
    values = {}
    children = list(d)
    for k, v in zip(children[::2], children[1::2]):
        values[k.text] = v.text
    return values.get("texture"), float(values.get("startSize", 16))


def draw(node, assets, parent_opacity, out, problems):
    t = node.get("type", "Node")
    if not node.get("visible", True):
        return
    opacity = parent_opacity * node.get("opacity", 255) / 255.0
    w, h = node.get("w", 0), node.get("h", 0)
    tex_path = None
    if t in ("Sprite", "ProgressBar"):
        tex_path = resolve(assets, node.get("tex", ""))
        if tex_path is None:
            problems.append(f"missing picture {node.get('tex')} for node {node['name']}")
        elif not w or not h:
            w, h = png_size(tex_path)
    anchor = 0.5 if t in ANCHORED else 0.0
    ax, ay = node.get("ax", anchor), node.get("ay", anchor)
    transform = (f'translate({node.get("x", 0)} {node.get("y", 0)}) rotate({-node.get("rot", 0)}) '
                 f'scale({node.get("sx", 1)} {node.get("sy", 1)}) translate({-ax * w} {-ay * h})')
    out.append(f'<g transform="{transform}">')
    if tex_path:
        clip = None
        if t == "ProgressBar":
            clip = w * max(0.0, min(100.0, node.get("percent", 0))) / 100.0
            clip = max(clip, 0.001)
        out.append(image(tex_path, w, h, opacity, clip))
    elif t == "Bone":
        out.append('<circle r="3" fill="#ff00ff" fill-opacity="0.6"/>')
    elif t == "Particle":
        tex, size = particle_size(assets, node.get("plist", ""))
        tp = resolve(assets, tex) if tex else None
        if tp is None:
            problems.append(f"missing particle file or texture for node {node['name']}")
        else:
            rng = random.Random(7)
            for _ in range(6):
                out.append(f'<g transform="translate({rng.uniform(-40, 40) - size / 2} {rng.uniform(0, 80) - size / 2})">'
                           + image(tp, size, size, opacity * 0.9) + "</g>")
    for child in sorted(node.get("children", []), key=lambda c: c.get("z", 0)):
        draw(child, assets, opacity, out, problems)
    out.append("</g>")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("layout")
    ap.add_argument("--assets", help="asset root (default: the folder above the layout's search path)")
    ap.add_argument("--frame", type=float, default=0)
    ap.add_argument("--anim", help="an animation name; --at picks a point in it (0..1)")
    ap.add_argument("--at", type=float, default=0.0)
    ap.add_argument("--size", default="960x640", help="design size WxH")
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    with open(args.layout) as f:
        doc = json.load(f)
    assets = args.assets or os.path.dirname(os.path.dirname(os.path.abspath(args.layout)))
    frame = args.frame
    tl = doc.get("timeline", {})
    if args.anim:
        anim = next((a for a in tl.get("animations", []) if a["name"] == args.anim), None)
        if anim is None:
            sys.exit(f"preview: no animation '{args.anim}'")
        frame = anim["start"] + (anim["end"] - anim["start"]) * args.at
    root = doc["root"]
    apply_timeline(root, tl, frame)
    W, H = (int(v) for v in args.size.split("x"))
    body, problems = [], []
    draw(root, assets, 1.0, body, problems)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<rect width="{W}" height="{H}" fill="#333"/>'
           f'<g transform="matrix(1 0 0 -1 0 {H})">{"".join(body)}</g></svg>')
    done = subprocess.run(["rsvg-convert", "--format", "png", "--output", args.out], input=svg.encode())
    for p in problems:
        print(f"preview: {p}")
    return done.returncode


if __name__ == "__main__":
    sys.exit(main())
