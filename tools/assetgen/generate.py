#!/usr/bin/env python3
"""Generates the game's assets: python3 tools/assetgen/generate.py --src assets
--out build/assets [--jobs N] [--force]. See docs/asset-pipeline.md."""
import os
import sys

# No bytecode caches next to the generator or the layout helpers in assets/.
sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
# Import the generator as the package 'assetgen' (as layout sources do), not
# its modules one by one from this folder.
sys.path = [p for p in sys.path if os.path.abspath(p or ".") != here]
sys.path.insert(0, os.path.dirname(here))

from assetgen.driver import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
