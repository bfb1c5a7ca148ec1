"""Layouts: Python modules under assets/layouts/ that describe a node tree and
its timeline with the builder in layout.py. assets/layouts/demo/Scene.py
becomes demo/Scene.csb (JSON). Modules whose names start with '_' are shared
helpers that layouts import; they are dependencies, not layouts."""
import json
import os
import runpy
import sys

from . import layout as builder
from .common import Item, SourceError, check_name, code_version, file_hash, find_sources, write_file

KIND = "layout"
FOLDER = "layouts"


def collect(src):
    version = code_version("layouts.py", "layout.py", "shapes.py")
    items = []
    for full, rel in find_sources(src, FOLDER, (".py",)):
        name = os.path.relpath(full, os.path.join(src, FOLDER))[:-3] + ".csb"
        check_name(name, [".csb"], rel)
        items.append(Item(KIND, name, rel, {"module": rel, "v": version}, [name], deps=[rel]))
    return items


class _Builder:
    """Runs layout modules, keeping each one's result and every source file it
    read (helpers it imported, layouts it included)."""

    def __init__(self, src):
        self.src = src
        self.folder = os.path.join(src, FOLDER)
        self.cache = {}
        self.stack = []
        self.read = set()

    def module_path(self, name):
        if not name.endswith(".csb"):
            raise builder.LayoutError(f"'{name}': name a layout by its output name, like 'demo/Scene.csb'")
        return os.path.join(self.folder, name[:-4] + ".py")

    def run(self, name):
        if name in self.cache:
            return self.cache[name]
        path = self.module_path(name)
        rel = os.path.relpath(path, self.src)
        if name in self.stack:
            raise builder.LayoutError(f"layouts include each other: {' -> '.join(self.stack + [name])}")
        if not os.path.isfile(path):
            raise builder.LayoutError(f"no layout source {rel} for '{name}'")
        self.read.add(rel)
        self.stack.append(name)
        try:
            namespace = runpy.run_path(path, run_name=f"layout:{name}")
            make = namespace.get("build")
            if not callable(make):
                raise builder.LayoutError(f"{rel} must define build() returning a Layout")
            result = make()
            if not isinstance(result, builder.Layout):
                raise builder.LayoutError(f"{rel}: build() returned {type(result).__name__}, not a Layout")
        finally:
            self.stack.pop()
        self.cache[name] = result
        return result


def build(item, src, out):
    b = _Builder(src)
    folder = os.path.join(src, FOLDER)
    # Shared helpers (_*.py) import by plain module name; forget earlier
    # copies so each build reads (and records) the current files.
    for mod_name, mod in list(sys.modules.items()):
        if (getattr(mod, "__file__", None) or "").startswith(folder + os.sep):
            del sys.modules[mod_name]
    sys.path.insert(0, folder)
    builder._loader = b.run
    try:
        result = b.run(item.name)
        data = result.to_json()
        refs = result.refs()
    except builder.LayoutError as e:
        raise SourceError(item.source, str(e))
    except SourceError:
        raise
    except Exception as e:
        tb = e.__traceback__
        line = ""
        while tb is not None:
            if tb.tb_frame.f_code.co_filename.startswith(folder):
                line = f" (line {tb.tb_lineno} of {os.path.relpath(tb.tb_frame.f_code.co_filename, src)})"
            tb = tb.tb_next
        raise SourceError(item.source, f"{type(e).__name__}: {e}{line}")
    finally:
        builder._loader = None
        sys.path.remove(folder)
    for mod in list(sys.modules.values()):
        path = getattr(mod, "__file__", None) or ""
        if path.startswith(folder + os.sep):
            b.read.add(os.path.relpath(path, src))
    write_file(os.path.join(out, item.outputs[0]), json.dumps(data, indent=1) + "\n")
    deps = {rel: file_hash(os.path.join(src, rel)) for rel in sorted(b.read)}
    nodes = sum(1 for _ in result.root.walk())
    return {"deps": deps, "refs": refs,
            "note": f"{nodes} nodes, {len(data['timeline']['animations'])} animations"}
