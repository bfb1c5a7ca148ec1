"""Collects every item from the sources, works out what changed since the
last run (the manifest in the output folder), regenerates only that in a
process pool, removes what no source makes any more and checks that every
picture or particle file a layout or emitter names exists."""
import argparse
import concurrent.futures
import json
import os
import sys
import time
import traceback

from . import layouts, particles, pictures, sounds
from .common import (SEARCH_PATHS, TOOL_PACKAGES, SourceError, ToolError, canonical, file_hash,
                     missing_tools, sha, write_file)

KINDS = {m.KIND: m for m in (pictures, sounds, particles, layouts)}
MANIFEST = ".assetgen-manifest.json"
MANIFEST_VERSION = 1
# Slow work first so the pool stays busy to the end.
COST = {"sound": 0, "picture": 1, "layout": 2, "particle": 3}


def log(text):
    print(text, flush=True)


def collect(src):
    items, errors = [], []
    for kind in KINDS.values():
        try:
            items += kind.collect(src)
        except SourceError as e:
            errors.append(str(e))
    owners = {}
    for item in items:
        item.key = sha(canonical({"kind": item.kind, "recipe": item.recipe, "outputs": item.outputs,
                                  "deps": sorted(item.deps)}))
        for out in item.outputs:
            if out in owners:
                errors.append(f"{item.source}: '{out}' is also made by {owners[out].source}")
            owners[out] = item
    return items, errors


class Hashes:
    def __init__(self, src):
        self.src = src
        self.known = {}

    def __call__(self, rel):
        if rel not in self.known:
            try:
                self.known[rel] = file_hash(os.path.join(self.src, rel))
            except OSError:
                self.known[rel] = None
        return self.known[rel]


def up_to_date(item, entry, hashes, out):
    if not entry or entry.get("key") != item.key:
        return False
    deps = entry.get("deps", {})
    if any(d not in deps for d in item.deps):
        return False
    if any(hashes(rel) != h for rel, h in deps.items()):
        return False
    return all(os.path.isfile(os.path.join(out, o)) for o in item.outputs)


def run_one(item, src, out):
    """Runs in a worker process: (ok, result or error text)."""
    try:
        return True, KINDS[item.kind].build(item, src, out) or {}
    except SourceError as e:
        return False, str(e)
    except ToolError as e:
        return False, f"{item.source}: '{item.name}': {e}"
    except Exception as e:
        return False, f"{item.source}: '{item.name}': generator fault: {type(e).__name__}: {e}\n" + \
            "".join(traceback.format_exception(e)[-3:])


def remove(out, rel):
    path = os.path.join(out, rel)
    if os.path.isfile(path):
        os.remove(path)
    folder = os.path.dirname(path)
    while os.path.abspath(folder) != os.path.abspath(out):
        try:
            os.rmdir(folder)   # only succeeds once the folder is empty
        except OSError:
            break
        folder = os.path.dirname(folder)


def resolves(name, outputs):
    return name in outputs or any(f"{p}/{name}" in outputs for p in SEARCH_PATHS)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Generates the game's assets from assets/ sources.")
    ap.add_argument("--src", required=True, help="the asset sources folder (assets/)")
    ap.add_argument("--out", required=True, help="the output folder (build/assets)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="parallel workers")
    ap.add_argument("--force", action="store_true", help="regenerate everything")
    args = ap.parse_args(argv)
    started = time.monotonic()
    src, out = os.path.abspath(args.src), os.path.abspath(args.out)
    if not os.path.isdir(src):
        log(f"assetgen: error: no source folder {args.src}")
        return 2
    os.makedirs(out, exist_ok=True)

    items, errors = collect(src)
    if errors:
        for e in errors:
            log(f"assetgen: error: {e}")
        log(f"assetgen: FAILED: {len(errors)} broken source(s); nothing was changed")
        return 1

    manifest_path = os.path.join(out, MANIFEST)
    old = {}
    if not args.force and os.path.isfile(manifest_path):
        try:
            with open(manifest_path) as f:
                data = json.load(f)
            if data.get("version") == MANIFEST_VERSION:
                old = data.get("items", {})
        except (OSError, ValueError):
            log("assetgen: the manifest is unreadable; regenerating everything")

    hashes = Hashes(src)
    current = {item.ident: item for item in items}
    fresh = {i: old[i] for i, item in current.items() if up_to_date(item, old.get(i), hashes, out)}
    dirty = sorted((item for i, item in current.items() if i not in fresh),
                   key=lambda it: (COST[it.kind], it.name))

    missing = missing_tools(t for item in dirty for t in item.tools)
    if missing:
        for tool in missing:
            users = sum(1 for item in dirty if tool in item.tools)
            log(f"assetgen: error: the tool '{tool}' is missing (Debian package "
                f"{TOOL_PACKAGES.get(tool, tool)}); {users} item(s) need it. tools/setup.sh installs it.")
        return 2

    removed = 0
    for ident, entry in old.items():
        keep = set(current[ident].outputs) if ident in current else set()
        for rel in entry.get("outputs", []):
            if rel not in keep and os.path.isfile(os.path.join(out, rel)):
                remove(out, rel)
                removed += 1
                log(f"assetgen: removed  {rel}")

    manifest = dict(fresh)
    failures = []
    generated = []

    def finished(item, ok, result):
        if not ok:
            failures.append(result)
            log(f"assetgen: error: {result}")
            for rel in item.outputs:
                remove(out, rel)
            return
        deps = {rel: hashes(rel) for rel in item.deps}
        deps.update(result.get("deps", {}))
        manifest[item.ident] = {"key": item.key, "source": item.source, "outputs": item.outputs,
                                "deps": deps, "refs": result.get("refs", [])}
        generated.append(item)
        files = " ".join(item.outputs) if item.kind != "sound" else \
            f"{item.name} ({' '.join('.' + o.rsplit('.', 1)[1] for o in item.outputs)})"
        note = result.get("note", "")
        log(f"assetgen: {item.kind:<8} {files}" + (f"  [{note}]" if note else ""))

    jobs = max(1, min(args.jobs, len(dirty)))
    if jobs == 1:
        for item in dirty:
            finished(item, *run_one(item, src, out))
    elif dirty:
        with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
            futures = {pool.submit(run_one, item, src, out): item for item in dirty}
            for fut in concurrent.futures.as_completed(futures):
                finished(futures[fut], *fut.result())

    write_file(manifest_path, json.dumps({"version": MANIFEST_VERSION, "items": manifest},
                                         indent=1, sort_keys=True) + "\n")

    outputs = {o for entry in manifest.values() for o in entry["outputs"]}
    for ident, entry in sorted(manifest.items()):
        for ref in entry.get("refs", []):
            if not resolves(ref, outputs):
                failures.append(f"{entry['source']}: names '{ref}', which no source generates")
                log(f"assetgen: error: {failures[-1]}")

    took = time.monotonic() - started
    pool_note = f" ({jobs} job{'s' if jobs > 1 else ''})" if dirty else ""
    log(f"assetgen: {len(generated)} generated, {len(fresh)} up to date, "
        f"{removed} removed in {took:.2f} s{pool_note} into {args.out}")
    if failures:
        log(f"assetgen: FAILED: {len(failures)} error(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
