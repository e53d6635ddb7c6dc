"""The game's drawings, written out as SVG by scripts/make-art.py."""
