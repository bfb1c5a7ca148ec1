#!/usr/bin/env python3
"""Checks that the generator writes the same bytes on every run: python3
tools/assetgen/reproducible.py --src assets [--jobs N]. Generates the whole
tree twice into fresh folders and compares every file; prints the files that
differ and exits 1 when any does (2 when a run fails)."""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

GENERATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "generate.py")


def files_below(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def generate(src, out, jobs):
    done = subprocess.run([sys.executable, GENERATE, "--src", src, "--out", out, "--jobs", str(jobs)],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        sys.exit(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    a = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="assetgen-twice-") as tmp:
        first, second = os.path.join(tmp, "first"), os.path.join(tmp, "second")
        generate(a.src, first, a.jobs)
        generate(a.src, second, a.jobs)
        names = files_below(first) | files_below(second)
        differ = sorted(n for n in names if not (os.path.isfile(os.path.join(first, n)) and
                                                 os.path.isfile(os.path.join(second, n)) and
                                                 filecmp.cmp(os.path.join(first, n), os.path.join(second, n),
                                                             shallow=False)))
    for name in differ:
        print(f"reproducible: {name} differs between two runs")
    print(f"reproducible: {len(names) - len(differ)} of {len(names)} files the same in both runs")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
