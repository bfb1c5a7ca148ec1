"""The layout builder: what it writes for the engine's loader."""
import unittest

from assetgen.layout import Layout, LayoutError, Timeline, bone, node, progress_bar, sprite


def scene():
    return node("root", children=[
        sprite("title", "t.png", x=480, y=500),
        bone("center", children=[bone("body", children=[sprite("shirt", "red.png", opacity=200)])]),
        progress_bar("bar", "bar.png", percent=40),
    ])


def keys(doc, path, prop):
    track = next(t for t in doc["timeline"]["tracks"] if t["path"] == path and t["property"] == prop)
    return [(k["frame"], k["value"], k.get("ease", "linear")) for k in track["keys"]]


class Nodes(unittest.TestCase):
    def test_fields_at_their_defaults_are_left_out(self):
        root = Layout(scene()).to_json()["root"]
        title, center, bar = root["children"]
        self.assertEqual(title, {"name": "title", "type": "Sprite", "x": 480, "y": 500, "tex": "t.png"})
        self.assertEqual(center["children"][0]["children"][0]["opacity"], 200)
        # Anchors are written only where they differ from the type's default.
        self.assertNotIn("ax", sprite("s", "a.png", ax=0.5).to_json())
        self.assertEqual(node("n", ax=0.5).to_json()["ax"], 0.5)
        self.assertEqual(sprite("s", "a.png", ax=0).to_json()["ax"], 0)
        self.assertEqual((bar["midpoint"], bar["rate"], bar["percent"]), ([0, 0.5], [1, 0], 40))

    def test_refs_list_every_named_picture(self):
        tl = Timeline()
        tl.animation("swap", length=10).texture("center/body/shirt", "blue.png", at=5)
        self.assertEqual(Layout(scene(), tl).refs(), ["bar.png", "blue.png", "red.png", "t.png"])


class Timelines(unittest.TestCase):
    def test_animations_follow_each_other_and_hold_between(self):
        tl = Timeline()
        tl.animation("in", length=30).drops_in("title", to=(480, 500))
        tl.animation("Breathing", length=120).breathing("center/body")
        tl.animation("again", length=10).pulse("center/body")
        doc = Layout(scene(), tl).to_json()
        self.assertEqual(doc["timeline"]["animations"], [
            {"name": "in", "start": 0, "end": 30}, {"name": "Breathing", "start": 31, "end": 151},
            {"name": "again", "start": 152, "end": 162}])
        self.assertEqual(doc["timeline"]["duration"], 162)
        body = keys(doc, "center/body", "scale")
        # The rest value holds up to the first animation that moves the node.
        self.assertEqual(body[0], (0, [1, 1], "hold"))
        self.assertEqual(body[1:4], [(31, [1, 1], "inOut"), (91, [1.03, 1.03], "inOut"), (151, [1, 1], "hold")])
        self.assertEqual(keys(doc, "title", "position")[-1], (30, [480, 500], "linear"))

    def test_embedded_animations_move_below_the_embedding_node(self):
        character = Timeline()
        character.animation("wave", length=20).swing("arm", [0, -90, 0])
        tl = Timeline()
        tl.animation("first", length=9)
        (wave,) = tl.embed(character, under="baby")
        self.assertEqual((wave.name, wave.start, wave.end), ("wave", 10, 30))
        self.assertEqual(sorted(tl.tracks[("baby/arm", "rotation")]), [10, 20, 30])

    def test_mistakes_are_refused(self):
        def overlap():
            tl = Timeline()
            tl.animation("a", 0, 10)
            tl.animation("b", 10, 20)

        def clash():
            tl = Timeline()
            tl.key("title", "opacity", 5, 0)
            tl.key("title", "opacity", 5, 255)

        def ambiguous():
            root = node("r", children=[sprite("x", "a.png"), sprite("x", "b.png")])
            tl = Timeline()
            tl.key("x", "opacity", 0, 0)
            Layout(root, tl).to_json()

        cases = [
            (overlap, "overlaps 'a'"),
            (clash, "two different keys at the same frame"),
            (ambiguous, "has 2 children named 'x'"),
            (lambda: Timeline().key("title", "spin", 0, 1), "unknown property 'spin'"),
            (lambda: Timeline().key("title", "opacity", 0, 300), "opacity 0..255"),
            (lambda: Timeline().key("title", "opacity", 0, 1, ease="bounce"), "unknown ease 'bounce'"),
            (lambda: Timeline().animation("a", length=10).key("t", "opacity", 11, 0), "outside 0..10"),
            (lambda: node("a/b"), "without '/'"),
        ]
        for make, message in cases:
            with self.subTest(message):
                with self.assertRaises(LayoutError) as caught:
                    make()
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
