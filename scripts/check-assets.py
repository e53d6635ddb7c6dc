#!/usr/bin/env python3
"""Checks the shipped art and sound: every SVG is well-formed with an svg root and a viewBox, holds no
script, text or outside reference, and every asset file the level data names exists.

Standard library only. Prints one line per problem and exits 1 if there is any.
usage: check-assets.py [--assets DIR] [--level FILE]
"""

import argparse
import json
import os
import re
import sys
import wave
import xml.etree.ElementTree as ET

SVG_NS = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"
FORBIDDEN = {"script", "text", "foreignObject", "iframe", "audio", "video", "style"}
ASSET_EXTENSIONS = (".svg", ".wav", ".png", ".ogg")
MAX_SVG_BYTES = 96 * 1024  # a drawing bigger than this is not a small flat drawing any more
MAX_SOUND_BYTES = 3 * 1024 * 1024
URL_RE = re.compile(r"url\(\s*([^)]*?)\s*\)")

HERE = os.path.dirname(os.path.abspath(__file__))


def local(tag):
    return tag.split("}", 1)[1] if tag.startswith("{") else tag


def check_svg(path, problems):
    rel = path
    size = os.path.getsize(path)
    if size > MAX_SVG_BYTES:
        problems.append(f"{rel}: {size} bytes, over the {MAX_SVG_BYTES} byte limit")
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        problems.append(f"{rel}: not well-formed XML ({e})")
        return
    if root.tag != SVG_NS + "svg":
        problems.append(f"{rel}: root element is {root.tag!r}, not an SVG <svg>")
        return
    box = root.get("viewBox")
    if box is None:
        problems.append(f"{rel}: no viewBox")
    else:
        try:
            parts = [float(v) for v in box.replace(",", " ").split()]
        except ValueError:
            parts = []
        if len(parts) != 4 or parts[2] <= 0 or parts[3] <= 0:
            problems.append(f"{rel}: viewBox {box!r} is not four numbers with a positive width and height")
    ids = {el.get("id") for el in root.iter() if el.get("id")}
    for el in root.iter():
        name = local(el.tag)
        if name in FORBIDDEN:
            problems.append(f"{rel}: holds a <{name}> element")
        for attr, value in el.attrib.items():
            if local(attr).lower().startswith("on"):
                problems.append(f"{rel}: <{name}> has an event handler {local(attr)!r}")
            refs = []
            if attr in ("href", XLINK_HREF):
                refs.append(value.strip())
            refs.extend(m.group(1).strip("'\"") for m in URL_RE.finditer(value))
            for ref in refs:
                if not ref.startswith("#"):
                    problems.append(f"{rel}: <{name}> refers outside the file ({ref!r})")
                elif ref[1:] not in ids:
                    problems.append(f"{rel}: <{name}> refers to a missing id {ref!r}")


def check_wav(path, problems):
    try:
        with wave.open(path, "rb") as w:
            if w.getsampwidth() != 2 or w.getnchannels() not in (1, 2) or w.getnframes() == 0:
                problems.append(
                    f"{path}: want 16-bit mono or stereo with sound in it, found {8 * w.getsampwidth()}-bit, "
                    f"{w.getnchannels()} channels, {w.getnframes()} frames"
                )
    except (wave.Error, EOFError) as e:
        problems.append(f"{path}: not a readable WAV file ({e})")


PLACEHOLDER_RE = re.compile(r"\$\{([^}]*)\}")
MAX_DEPTH = 64  # template uses nest no deeper than this; deeper means a cycle


def substitute(text, env):
    """The text with its ${name} placeholders filled from env, or None if one has no value."""
    missing = []

    def value(m):
        if m.group(1) not in env:
            missing.append(m.group(1))
            return m.group(0)
        return str(env[m.group(1)])

    out = PLACEHOLDER_RE.sub(value, text)
    return None if missing else out


class References:
    """Collects the asset files a level names, following template uses and their parameters the
    way the level loader does: a use's params are written in the caller's body and filled from the
    caller's parameters; a template's own params are its defaults."""

    def __init__(self, templates):
        self.templates = templates if isinstance(templates, dict) else {}
        self.found = set()

    def body(self, node, env, depth):
        if depth > MAX_DEPTH:
            return
        if isinstance(node, dict):
            if isinstance(node.get("template"), str):
                args = node.get("params") if isinstance(node.get("params"), dict) else {}
                self.use(node["template"], self.fill(args, env), depth + 1)
            for key, value in node.items():
                if key not in ("template", "params"):
                    self.body(value, env, depth)
        elif isinstance(node, list):
            for value in node:
                self.body(value, env, depth)
        elif isinstance(node, str) and node.lower().endswith(ASSET_EXTENSIONS):
            text = substitute(node, env)
            if text is not None:
                self.found.add(text)

    def use(self, name, args, depth):
        t = self.templates.get(name)
        if not isinstance(t, dict) or depth > MAX_DEPTH:
            return  # an unknown template is the loader's to report
        own = t.get("params") if isinstance(t.get("params"), dict) else {}
        env = dict(own)
        env.update(args)
        if isinstance(t.get("template"), str):
            # A template made from another: its params go on to the base, the caller's win.
            self.use(t["template"], self.fill(env, env), depth + 1)
        for key, value in t.items():
            if key not in ("template", "params", "abstract"):
                self.body(value, env, depth)

    @staticmethod
    def fill(args, env):
        out = {}
        for k, v in args.items():
            out[k] = substitute(v, env) if isinstance(v, str) else v
            if out[k] is None:
                out[k] = v
        return out


def level_references(data):
    """Every asset file the level names, placeholders filled in."""
    refs = References(data.get("templates") if isinstance(data, dict) else None)
    if isinstance(data, dict):
        for key, value in data.items():
            if key != "templates":
                refs.body(value, {}, 0)
        for name, t in refs.templates.items():
            if isinstance(t, dict) and not t.get("abstract"):
                refs.use(name, {}, 0)  # every template can be built on its own during play
    else:
        refs.body(data, {}, 0)
    return refs.found


def check_level(level, assets, problems):
    try:
        with open(level, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        problems.append(f"{level}: cannot be read ({e.strerror})")
        return 0
    except json.JSONDecodeError as e:
        problems.append(f"{level}: not valid JSON ({e})")
        return 0
    refs = level_references(data)
    for ref in sorted(refs):
        rel = ref[len("assets/") :] if ref.startswith("assets/") else ref
        if os.path.isabs(rel) or ".." in rel.replace("\\", "/").split("/"):
            problems.append(f"{level}: asset path {ref!r} leaves the assets folder")
        elif not os.path.isfile(os.path.join(assets, rel)):
            problems.append(f"{level}: names {ref!r}, which is not in {assets}")
    return len(refs)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(HERE, "..", "assets"))
    parser.add_argument("--level", default=os.path.join(HERE, "..", "data", "level.json"))
    args = parser.parse_args(argv)
    assets = os.path.normpath(args.assets)

    problems = []
    svgs = wavs = 0
    sound_bytes = 0
    if not os.path.isdir(assets):
        problems.append(f"{assets}: no such folder")
    for folder, _, files in sorted(os.walk(assets)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name.lower().endswith(".svg"):
                svgs += 1
                check_svg(path, problems)
            elif name.lower().endswith(".wav"):
                wavs += 1
                sound_bytes += os.path.getsize(path)
                check_wav(path, problems)
    if sound_bytes > MAX_SOUND_BYTES:
        problems.append(f"{assets}: sounds take {sound_bytes} bytes, over the {MAX_SOUND_BYTES} byte budget")
    refs = check_level(os.path.normpath(args.level), assets, problems)

    for p in problems:
        print(f"check-assets: {p}")
    print(f"check-assets: {svgs} drawings, {wavs} sounds, {refs} level references; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
