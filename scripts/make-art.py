#!/usr/bin/env python3
"""Writes every SVG of the game into assets/ from the drawings in scripts/art/.

The drawings share one palette and one outline so the whole game keeps one look. Run it again after
changing a drawing; the output is the same bytes each time.
"""

import os
import sys

sys.dont_write_bytecode = True  # no cache folders in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import birds, draw, hud, locations, managers, map, missions, rankup, school, settings, ui, windows, world  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    written = set()
    for module in (birds, managers, school, world, locations, ui, map, hud, windows, draw, missions, rankup, settings):
        for rel, text in module.write_all(root):
            dest = os.path.join(root, rel)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            with open(dest, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
            written.add(os.path.normpath(dest))
    print(f"make-art: wrote {len(written)} files under assets/")
    # A drawing that was renamed or dropped leaves its old file behind: name it, delete nothing.
    for folder, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            full = os.path.normpath(os.path.join(folder, name))
            if name.endswith(".svg") and full not in written:
                print(f"make-art: {os.path.relpath(full, root)} is not made by this script")


if __name__ == "__main__":
    main()
