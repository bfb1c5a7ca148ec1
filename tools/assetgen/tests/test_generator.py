"""The generator run as the build runs it, on small source trees: what it
regenerates, what it removes, and how it fails."""
import json
import os
import plistlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

GENERATE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "generate.py")

PICTURES = {"pictures": {
    "demo/dot.png": {"size": [16, 16], "shape": "circle", "fill": "rose"},
    "misc/soundOn.png": {"size": [40, 40], "shape": "button", "fill": "mint", "label": "On"},
}}
SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#8fd3ff"/></svg>'
SOUNDS = {"sounds": {"demo/tick": {"synth": "0.05 sine 880", "formats": ["ogg"]}}}
PARTICLES = {"particles": {"particles/p.plist": {"texture": "demo/dot.png"}}}
HELPER = "X = 10\n"
CHARACTER = """
from assetgen.layout import Layout, Timeline, bone, node, sprite
def build():
    root = node("c", children=[bone("b", children=[sprite("skin", "demo/dot.png")])])
    tl = Timeline()
    tl.animation("Breathing", length=60).breathing("b")
    return Layout(root, tl)
"""
SCENE = """
from assetgen.layout import Layout, Timeline, include, node, particle, sprite
from _common import X
def build():
    root = node("s", children=[sprite("icon", "soundOn.png", x=X), particle("fx", "particles/p.plist"),
                               node("baby", children=include("demo/Character.csb"))])
    return Layout(root, Timeline())
"""


class Tree:
    """A temporary asset source tree and output folder."""

    def __init__(self, test):
        self.tmp = tempfile.TemporaryDirectory()
        test.addCleanup(self.tmp.cleanup)
        self.src = os.path.join(self.tmp.name, "assets")
        self.out = os.path.join(self.tmp.name, "out")

    def write(self, rel, content):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(json.dumps(content) if isinstance(content, dict) else textwrap.dedent(content))

    def remove(self, rel):
        os.remove(os.path.join(self.src, rel))

    def standard(self):
        self.write("pictures/demo.json", PICTURES)
        self.write("pictures/art/sky.svg", SVG)
        self.write("sounds/demo.json", SOUNDS)
        self.write("particles/demo.json", PARTICLES)
        self.write("layouts/_common.py", HELPER)
        self.write("layouts/demo/Character.py", CHARACTER)
        self.write("layouts/demo/Scene.py", SCENE)

    def run(self, env=None):
        done = subprocess.run([sys.executable, GENERATE, "--src", self.src, "--out", self.out, "--jobs", "2"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env, timeout=120)
        return done.returncode, done.stdout

    def generated(self, log):
        """The output files the run's log says it made."""
        names = set()
        for line in log.splitlines():
            parts = line.split()
            if len(parts) >= 3 and parts[1] in ("picture", "sound", "particle", "layout"):
                names.add(parts[2])
        return names

    def exists(self, rel):
        return os.path.isfile(os.path.join(self.out, rel))


ALL = {"demo/dot.png", "misc/soundOn.png", "art/sky.png", "demo/tick", "particles/p.plist",
       "demo/Character.csb", "demo/Scene.csb"}


class IncrementalRuns(unittest.TestCase):
    def setUp(self):
        self.tree = Tree(self)
        self.tree.standard()
        code, log = self.tree.run()
        self.assertEqual(code, 0, log)
        self.assertEqual(self.tree.generated(log), ALL)

    def test_an_unchanged_tree_regenerates_nothing(self):
        stamp = os.stat(os.path.join(self.tree.out, "demo/dot.png")).st_mtime_ns
        code, log = self.tree.run()
        self.assertEqual((code, self.tree.generated(log)), (0, set()), log)
        self.assertIn("0 generated, 7 up to date", log)
        self.assertEqual(os.stat(os.path.join(self.tree.out, "demo/dot.png")).st_mtime_ns, stamp)

    def test_only_what_a_change_touches_is_regenerated(self):
        cases = [
            ("one table entry", lambda t: t.write("pictures/demo.json", {"pictures": dict(
                PICTURES["pictures"], **{"demo/dot.png": {"size": [16, 16], "shape": "star"}})}),
             {"demo/dot.png"}),
            ("a hand-written svg", lambda t: t.write("pictures/art/sky.svg", SVG.replace("8fd3ff", "ffd23f")),
             {"art/sky.png"}),
            ("a helper a layout imports", lambda t: t.write("layouts/_common.py", "X = 20\n"), {"demo/Scene.csb"}),
            ("a layout another includes", lambda t: t.write("layouts/demo/Character.py", CHARACTER.replace(
                "length=60", "length=90")), {"demo/Character.csb", "demo/Scene.csb"}),
            ("a deleted output", lambda t: os.remove(os.path.join(t.out, "demo/tick.ogg")), {"demo/tick"}),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                change(self.tree)
                code, log = self.tree.run()
                self.assertEqual((code, self.tree.generated(log)), (0, expected), log)

    def test_a_removed_source_removes_its_output_and_empty_folders(self):
        self.tree.remove("pictures/art/sky.svg")
        self.tree.write("sounds/demo.json", {"sounds": {"demo/tick": {"synth": "0.05 sine 880", "formats": ["mp3"]}}})
        code, log = self.tree.run()
        self.assertEqual(code, 0, log)
        self.assertFalse(self.tree.exists("art/sky.png"))
        self.assertFalse(os.path.isdir(os.path.join(self.tree.out, "art")))
        self.assertFalse(self.tree.exists("demo/tick.ogg"))
        self.assertTrue(self.tree.exists("demo/tick.mp3"))

    def test_outputs_have_the_engine_shapes(self):
        with open(os.path.join(self.tree.out, "particles/p.plist"), "rb") as f:
            keys = plistlib.load(f)
        self.assertEqual(keys["texture"], "demo/dot.png")
        self.assertIsInstance(keys["maxParticles"], int)
        self.assertEqual(len(keys["startColor"]), 4)
        self.assertIn(keys["positionType"], ("free", "relative"))
        self.assertEqual(set(keys), {
            "texture", "maxParticles", "duration", "emissionRate", "lifespan", "lifespanVariance", "angle",
            "angleVariance", "speed", "speedVariance", "gravityX", "gravityY", "sourceVarianceX",
            "sourceVarianceY", "startSize", "startSizeVariance", "endSize", "endSizeVariance", "startColor",
            "endColor", "startColorVariance", "rotationStart", "rotationEnd", "additive", "positionType"})
        with open(os.path.join(self.tree.out, "demo/Scene.csb")) as f:
            scene = json.load(f)
        baby = scene["root"]["children"][2]
        self.assertEqual([c["name"] for c in baby["children"]], ["b"])
        self.assertEqual(scene["root"]["children"][0]["x"], 10)


class BrokenSources(unittest.TestCase):
    """Each broken source fails the run with a line naming what is wrong."""

    CASES = [
        ("broken json", "pictures/demo.json", '{"pictures": {', "pictures/demo.json: broken JSON at line 1"),
        ("unknown shape", "pictures/demo.json", {"pictures": {"a.png": {"size": [8, 8], "shape": "blob"}}},
         "'a.png': unknown shape 'blob'"),
        ("unsafe name", "pictures/demo.json", {"pictures": {"../a.png": {"size": [8, 8]}}},
         "'../a.png' is not a plain relative file name"),
        ("unknown particle key", "particles/demo.json",
         {"particles": {"p.plist": {"texture": "demo/dot.png", "speeed": 3}}}, "unknown key 'speeed'"),
        ("particle names a missing picture", "particles/demo.json",
         {"particles": {"p.plist": {"texture": "nothere.png"}}}, "names 'nothere.png', which no source generates"),
        ("a sound too long", "sounds/demo.json", {"sounds": {"s": {"synth": "2.5 sine 440"}}},
         "2.50 s is longer than the 2 s allowed"),
        ("a bad sox recipe", "sounds/demo.json", {"sounds": {"s": {"synth": "0.1 wobble 440"}}}, "sounds/demo.json: 's': 'sox' failed"),
        ("a track on a missing node", "layouts/L.py", """
            from assetgen.layout import Layout, Timeline, node
            def build():
                tl = Timeline()
                tl.animation("a", length=10).pulse("nobody")
                return Layout(node("r"), tl)
            """, "path 'nobody': 'r' has no child 'nobody'"),
        ("a layout that raises", "layouts/L.py", "def build():\n    return 1 / 0\n",
         "layouts/L.py: ZeroDivisionError: division by zero (line 2 of layouts/L.py)"),
        ("two sources, one output", "pictures/L.svg", SVG, "'L.png' is also made by"),
    ]

    def test_each_broken_source_fails_with_a_clear_line(self):
        for what, rel, content, message in self.CASES:
            with self.subTest(what):
                tree = Tree(self)
                tree.write("pictures/demo.json", {"pictures": {"demo/dot.png": {"size": [8, 8]}}})
                if what == "two sources, one output":
                    tree.write("pictures/more.json", {"pictures": {"L.png": {"size": [8, 8]}}})
                tree.write(rel, content)
                code, log = tree.run()
                self.assertNotEqual(code, 0, log)
                self.assertIn(message, log)
                self.assertIn("FAILED", log)

    def test_a_missing_tool_is_named_with_its_package(self):
        tree = Tree(self)
        tree.write("pictures/demo.json", {"pictures": {"a.png": {"size": [8, 8]}}})
        empty = os.path.join(tree.tmp.name, "bin")
        os.makedirs(empty)
        code, log = tree.run(env=dict(os.environ, PATH=empty))
        self.assertEqual(code, 2, log)
        self.assertIn("the tool 'rsvg-convert' is missing (Debian package librsvg2-bin)", log)


if __name__ == "__main__":
    unittest.main()
