#!/usr/bin/env python3
"""Fails, naming the includes, when the folders of one library reach each
other round a circle.

Each folder right under TREE is one unit (a folder of backends/ one unit of
its own); an include of another unit's file is an edge from the including
unit to it, whether a header or a source includes it. A circle is a set of
units each of which reaches all the others. The only circle that may stand
is one inside the group given with --may-lean-on-each-other (the folders of
the scene graph's own core); any other fails, with one include for each of
its edges, so a maintainer sees where to cut.

    check-folder-circles.py TREE [--prefix P] [--may-lean-on-each-other A,B]

P is what the library's own includes start with ("engine/" for the engine;
nothing for the game, whose includes start with the folder).
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit_of(parts):
    """The unit a path inside the tree (split into its parts) belongs to."""
    if len(parts) < 2:
        return None  # a file right under the tree belongs to no folder
    if parts[0] == "backends" and len(parts) > 2:
        return "backends/" + parts[1]
    return parts[0]


def read_edges(tree, prefix):
    units = {name for name in os.listdir(tree) if os.path.isdir(os.path.join(tree, name))}
    edges = {}  # (from, to) -> the first include seen, "file includes path"
    files = 0
    for folder, _, names in sorted(os.walk(tree)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, tree)
            source = unit_of(relative.split(os.sep))
            if source is None:
                continue
            files += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if not included.startswith(prefix):
                    continue
                parts = included[len(prefix):].split("/")
                target = unit_of(parts)
                if target is None or parts[0] not in units or target == source:
                    continue
                edges.setdefault((source, target), f"{relative} includes \"{included}\"")
    return files, edges


def circles(edges):
    """The strongly connected sets of more than one unit (Tarjan's algorithm)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tree")
    parser.add_argument("--prefix", default="")
    parser.add_argument("--may-lean-on-each-other", default="")
    args = parser.parse_args()
    allowed = {name for name in args.may_lean_on_each_other.split(",") if name}

    files, edges = read_edges(args.tree, args.prefix)
    if files == 0:
        print(f"check-folder-circles: no source file under {args.tree}")
        return 1
    bad = [group for group in circles(edges) if not set(group) <= allowed]
    if not bad:
        print(f"check-folder-circles: {files} files under {args.tree}, no folder circle"
              + (f" outside {', '.join(sorted(allowed))}" if allowed else ""))
        return 0
    for group in bad:
        print("check-folder-circles: these folders reach each other round a circle: " + ", ".join(group))
        for (a, b), where in sorted(edges.items()):
            if a in group and b in group:
                print(f"  {a} -> {b}: {where}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
