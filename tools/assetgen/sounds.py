"""Sounds: tables (assets/sounds/*.json or *.py) of recipes -> MP3 (lame) and
OGG (oggenc). A recipe speaks a line (espeak-ng), synthesises an effect (sox
synth) or plays a small melody (sox synth, one note after another, voices
mixed)."""
import os
import re
import shlex
import shutil
import tempfile
import wave
import zlib

from .common import (Item, SourceError, check_name, code_version, find_sources, load_table,
                     resolve_likes, run)

KIND = "sound"
FOLDER = "sounds"
RATE = 44100
FORMATS = {"mp3": "lame", "ogg": "oggenc", "wav": None}
# Sounds stay short so the build stays fast; a recipe may allow more.
MAX_SECONDS = {"speak": 3.0, "synth": 2.0, "melody": 20.0}
KNOWN = {"speak", "voice", "pitch", "speed", "synth", "melody", "effects", "level", "formats",
         "maxSeconds", "fadeIn", "fadeOut", "comment"}
WAVES = {"sine", "square", "triangle", "sawtooth", "trapezium", "pluck", "noise", "whitenoise",
         "pinknoise", "brownnoise"}
# The same sources make the same bytes on every run: sox seeds its dither and
# noise with a fixed number in repeatable mode (-R), and each OGG stream gets a
# serial number made from its name instead of a random one.
SOX = ["sox", "-R"]
_NOTE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
_SEMITONE = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def recipe_kind(entry):
    kinds = [k for k in ("speak", "synth", "melody") if k in entry]
    return kinds[0] if len(kinds) == 1 else None


def collect(src):
    version = code_version("sounds.py")
    entries = {}
    for full, rel in find_sources(src, FOLDER, (".json", ".py")):
        defaults, table = load_table(full, rel, "sounds")
        for name, entry in table.items():
            if name.endswith((".mp3", ".ogg", ".wav")):
                raise SourceError(rel, "write the name without an extension; 'formats' "
                                  "says which files it becomes", name)
            check_name(name, None, rel, name)
            if name in entries:
                raise SourceError(rel, f"also declared in {entries[name][0]}", name)
            entries[name] = (rel, defaults, entry)
    items = []
    for name, recipe in resolve_likes(entries).items():
        source = entries[name][0]
        validate(recipe, source, name)
        formats = recipe.get("formats", ["mp3", "ogg"])
        kind = recipe_kind(recipe)
        tools = ["sox"] + [FORMATS[x] for x in formats if FORMATS[x]]
        if kind == "speak":
            tools.append("espeak-ng")
        items.append(Item(KIND, name, source, {"sound": recipe, "v": version},
                          [f"{name}.{x}" for x in formats], tools=tools))
    return items


def validate(r, source, name):
    unknown = set(r) - KNOWN
    if unknown:
        raise SourceError(source, f"unknown field(s) {sorted(unknown)}", name)
    if recipe_kind(r) is None:
        raise SourceError(source, "give exactly one of 'speak', 'synth' or 'melody'", name)
    formats = r.get("formats", ["mp3", "ogg"])
    if not isinstance(formats, list) or not formats or any(x not in FORMATS for x in formats):
        raise SourceError(source, f"'formats' must be a list of {sorted(FORMATS)}", name)
    if "speak" in r and (not isinstance(r["speak"], str) or not r["speak"].strip()):
        raise SourceError(source, "'speak' must be the text to say", name)
    if "melody" in r:
        try:
            melody_chains(r["melody"])
        except ValueError as e:
            raise SourceError(source, f"melody: {e}", name)


def args(value):
    return shlex.split(value) if isinstance(value, str) else [str(v) for v in value]


def note_hz(token):
    m = _NOTE.match(token)
    if not m:
        raise ValueError(f"'{token}' is not a note (like C5, F#4, Bb3) or '-' for a rest")
    letter, accidental, octave = m.groups()
    semitone = _SEMITONE[letter.lower()] + {"#": 1, "b": -1, "": 0}[accidental]
    midi = 12 * (int(octave) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


def melody_chains(melody):
    """One sox effects chain per voice: a synth segment per note joined with
    ':' (sox plays the segments one after another)."""
    if not isinstance(melody, dict) or not isinstance(melody.get("voices"), list) or not melody["voices"]:
        raise ValueError("needs 'voices': [{'notes': 'C5 E5:2 - G5', 'wave': 'pluck'}, ...]")
    beat = 60.0 / float(melody.get("tempo", 100))
    repeat = int(melody.get("repeat", 1))
    chains = []
    for v in melody["voices"]:
        wave_name = v.get("wave", "sine")
        if wave_name not in WAVES:
            raise ValueError(f"unknown wave '{wave_name}' (known: {', '.join(sorted(WAVES))})")
        tokens = str(v.get("notes", "")).split() * repeat
        if not tokens:
            raise ValueError("a voice has no notes")
        volume = float(v.get("volume", 0.5))
        release = float(v.get("release", 0.6))     # share of a note that fades out
        chain = []
        for tok in tokens:
            note, _, beats = tok.partition(":")
            dur = beat * float(beats or 1)
            if chain:
                chain.append(":")
            if note in ("-", "r"):
                chain += ["synth", f"{dur:.4f}", "sine", "1", "vol", "0"]
                continue
            hz = note_hz(note)
            chain += ["synth", f"{dur:.4f}", wave_name, f"{hz:.2f}",
                      "fade", "h", "0.008", f"{dur:.4f}", f"{dur * release:.4f}", "vol", f"{volume}"]
        chains.append(chain)
    return chains


def ogg_serial(name):
    """A stream serial number fixed by the output's name: a name's own keeps
    two sounds' streams apart, and 31 bits stay clear of the sign oggenc's
    option reader would give the 32nd."""
    return zlib.crc32(name.encode("utf-8")) & 0x7fffffff


def seconds(path):
    with wave.open(path) as w:
        return w.getnframes() / float(w.getframerate())


def build(item, src, out):
    r = item.recipe["sound"]
    kind = recipe_kind(r)
    with tempfile.TemporaryDirectory(prefix=".snd", dir=out) as tmp:
        raw = os.path.join(tmp, "raw.wav")
        base = SOX + ["-n", "-r", str(RATE), "-c", "1", "-b", "16"]
        post = []
        if kind == "speak":
            text_file = os.path.join(tmp, "text.txt")
            with open(text_file, "w", encoding="utf-8") as fh:
                fh.write(r["speak"])
            run(["espeak-ng", "-v", str(r.get("voice", "en+f3")), "-p", str(r.get("pitch", 70)),
                 "-s", str(r.get("speed", 150)), "-f", text_file, "-w", raw])
            # espeak pads the line with silence; trim both ends.
            post = ["silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse"]
        elif kind == "synth":
            run(base + [raw, "synth"] + args(r["synth"]))
        else:
            voices = []
            for i, chain in enumerate(melody_chains(r["melody"])):
                voices.append(os.path.join(tmp, f"voice{i}.wav"))
                run(base + [voices[-1]] + chain)
            if len(voices) == 1:
                os.replace(voices[0], raw)
            else:
                run(SOX + ["-m"] + voices + [raw])
        shaped = os.path.join(tmp, "shaped.wav")
        run(SOX + [raw, "-r", str(RATE), "-c", "1", "-b", "16", shaped] + post + args(r.get("effects", [])))
        # Fades and the level go in a second pass that knows the exact length
        # (sox's end-relative positions misbehave after some effects).
        final = os.path.join(tmp, "final.wav")
        last = []
        fade_in, fade_out = float(r.get("fadeIn", 0)), float(r.get("fadeOut", 0))
        if fade_in or fade_out:
            last += ["fade", "t", f"{fade_in:.3f}", f"{seconds(shaped):.4f}", f"{fade_out:.3f}"]
        if r.get("level", -3) is not None:
            last += ["norm", str(r.get("level", -3))]
        run(SOX + [shaped, final] + last)
        length = seconds(final)
        limit = float(r.get("maxSeconds", MAX_SECONDS[kind]))
        if length > limit + 1e-6:
            raise SourceError(item.source, f"{length:.2f} s is longer than the {limit:g} s allowed for "
                              f"a {kind} sound (shorten it or set 'maxSeconds')", item.name)
        if length <= 0:
            raise SourceError(item.source, "the recipe made an empty sound", item.name)
        for target in item.outputs:
            path = os.path.join(out, target)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            tmp_out = os.path.join(tmp, "enc" + os.path.splitext(target)[1])
            if target.endswith(".mp3"):
                run(["lame", "--quiet", "-m", "m", "-b", "96", final, tmp_out])
            elif target.endswith(".ogg"):
                run(["oggenc", "-Q", "-q", "4", "-s", str(ogg_serial(target)), "-o", tmp_out, final])
            else:
                shutil.copyfile(final, tmp_out)
            os.replace(tmp_out, path)
    return {"note": f"{length:.2f} s"}
