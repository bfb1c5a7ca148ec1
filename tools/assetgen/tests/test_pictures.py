"""Picture entries whose art a table composes as SVG markup."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from assetgen import shapes  # noqa: E402


class Markup(unittest.TestCase):
    def test_markup_is_the_picture_and_layers_go_on_top(self):
        svg = shapes.picture_svg({"size": [30, 20], "markup": '<rect width="30" height="20" fill="#123456"/>',
                                  "layers": [{"box": [0, 0, 10, 10], "shape": "circle", "fill": "rose"}]})
        self.assertIn('width="30" height="20"', svg)
        self.assertLess(svg.index("#123456"), svg.index("<circle"))

    def test_markup_that_is_not_text_is_refused(self):
        with self.assertRaises(shapes.ShapeError):
            shapes.picture_svg({"size": [10, 10], "markup": ["<rect/>"]})


if __name__ == "__main__":
    unittest.main()
