"""Pieces every source kind shares: items, errors, names, hashing, tables,
writing files and running the Debian tools."""
import copy
import dataclasses
import hashlib
import json
import os
import re
import runpy
import shutil
import subprocess

# Where the game looks for a name below the asset root, after the root itself.
SEARCH_PATHS = ["Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]

# The Debian package that provides each tool the recipes call.
TOOL_PACKAGES = {
    "rsvg-convert": "librsvg2-bin",
    "espeak-ng": "espeak-ng",
    "sox": "sox",
    "lame": "lame",
    "oggenc": "vorbis-tools",
}

_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.\-]*(/[A-Za-z0-9_][A-Za-z0-9_.\-]*)*$")


class SourceError(Exception):
    """A broken source: names the file (relative to the asset sources) and,
    when it is one entry of a table, the entry."""

    def __init__(self, source, message, entry=None):
        self.source = source
        self.entry = entry
        self.message = message
        super().__init__(str(self))

    def __str__(self):
        where = self.source + (f": '{self.entry}'" if self.entry else "")
        return f"{where}: {self.message}"


class ToolError(Exception):
    """A Debian tool failed while generating an item."""


@dataclasses.dataclass
class Item:
    """One unit of generation: a group of output files made from one recipe.
    The key hashes everything that decides the outputs except the contents of
    the dependency files, which the manifest hashes one by one."""
    kind: str
    name: str                 # shown in the log and used as the manifest key
    source: str               # the source file, relative to the asset sources
    recipe: dict              # JSON-able; what the kind's builder reads
    outputs: list             # output paths relative to the output root
    deps: list = dataclasses.field(default_factory=list)   # files read (source-relative)
    tools: list = dataclasses.field(default_factory=list)  # Debian tools it calls
    key: str = ""

    @property
    def ident(self):
        return f"{self.kind}:{self.name}"


def check_name(name, extensions, source, entry=None):
    """An output name must stay inside the output folder and be plain."""
    if not isinstance(name, str) or not _NAME.match(name) or ".." in name.split("/"):
        raise SourceError(source, f"'{name}' is not a plain relative file name "
                          "(letters, digits, _ . - and / only)", entry)
    if extensions and not name.endswith(tuple(extensions)):
        raise SourceError(source, f"'{name}' must end with one of {', '.join(extensions)}", entry)
    return name


def sha(data):
    if isinstance(data, str):
        data = data.encode()
    return hashlib.sha256(data).hexdigest()


def canonical(value):
    return json.dumps(value, sort_keys=True, separators=(",", ":"))


def code_version(*module_files):
    """Hash of the generator code a kind runs, so a recipe change in the
    generator itself regenerates that kind."""
    here = os.path.dirname(os.path.abspath(__file__))
    h = hashlib.sha256()
    for name in sorted(set(module_files) | {"common.py"}):
        with open(os.path.join(here, name), "rb") as f:
            h.update(name.encode() + b"\0" + f.read())
    return h.hexdigest()


def file_hash(path):
    with open(path, "rb") as f:
        return sha(f.read())


def write_file(path, data):
    """Write through a temporary file and a rename, so a crash or a parallel
    reader never sees half a file."""
    if isinstance(data, str):
        data = data.encode()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = f"{path}.tmp{os.getpid()}"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def missing_tools(tools):
    return sorted(t for t in set(tools) if shutil.which(t) is None)


def run(cmd):
    """Run a tool with an argument list (never through a shell)."""
    try:
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    except FileNotFoundError:
        raise ToolError(f"tool '{cmd[0]}' is not installed (Debian package {TOOL_PACKAGES.get(cmd[0], cmd[0])})")
    except subprocess.TimeoutExpired:
        raise ToolError(f"'{cmd[0]}' took longer than 120 s")
    if done.returncode != 0:
        tail = (done.stderr or done.stdout).decode(errors="replace").strip().splitlines()[-3:]
        raise ToolError(f"'{cmd[0]}' failed ({done.returncode}): " + " | ".join(tail))
    return done


# ---------------------------------------------------------------- tables

def load_table(path, rel, section):
    """A table is a .json file {"defaults": {...}, SECTION: {name: entry}} or a
    .py module defining TABLE with the same shape (handy for loops)."""
    try:
        if path.endswith(".json"):
            with open(path, encoding="utf-8") as f:
                table = json.load(f)
        else:
            table = runpy.run_path(path).get("TABLE")
            if table is None:
                raise SourceError(rel, "a Python table must define TABLE = {...}")
    except SourceError:
        raise
    except json.JSONDecodeError as e:
        raise SourceError(rel, f"broken JSON at line {e.lineno} column {e.colno}: {e.msg}")
    except Exception as e:  # a table module that raises is a broken source
        raise SourceError(rel, f"could not load: {type(e).__name__}: {e}")
    if not isinstance(table, dict):
        raise SourceError(rel, "the table must be an object")
    unknown = set(table) - {"defaults", section, "comment"}
    if unknown:
        raise SourceError(rel, f"unknown top-level field(s) {sorted(unknown)}; expected 'defaults' and '{section}'")
    entries = table.get(section, {})
    defaults = table.get("defaults", {})
    if not isinstance(entries, dict) or not isinstance(defaults, dict):
        raise SourceError(rel, f"'defaults' and '{section}' must be objects")
    for name, entry in entries.items():
        if not isinstance(entry, dict):
            raise SourceError(rel, "an entry must be an object", name)
    return defaults, entries


def resolve_likes(entries):
    """entries: {name: (source, defaults, entry)}. Returns {name: merged dict}
    where each entry starts from its table's defaults, then from the entry it
    is "like" (any table of the same kind), then its own fields."""
    done = {}

    def resolve(name, chain):
        if name in done:
            return done[name]
        source, defaults, entry = entries[name]
        merged = copy.deepcopy(defaults)
        base = entry.get("like")
        if base is not None:
            if base not in entries:
                raise SourceError(source, f"'like' names '{base}', which no table declares", name)
            if base in chain:
                raise SourceError(source, f"'like' loops: {' -> '.join(chain + [base])}", name)
            merged.update(copy.deepcopy(resolve(base, chain + [base])))
        merged.update(copy.deepcopy({k: v for k, v in entry.items() if k != "like"}))
        done[name] = merged
        return merged

    for name in entries:
        resolve(name, [name])
    return done


def find_sources(root, folder, extensions):
    """Source files below root/folder, sorted, skipping names starting with
    '_' or '.' (helpers and editor files)."""
    base = os.path.join(root, folder)
    found = []
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(("_", ".")) and d != "__pycache__")
        for f in sorted(filenames):
            if f.endswith(tuple(extensions)) and not f.startswith(("_", ".")):
                full = os.path.join(dirpath, f)
                found.append((full, os.path.relpath(full, root)))
    return found
