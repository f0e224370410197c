#!/usr/bin/env python3
"""Cuts the page's fonts down to the characters the game can show, as WOFF2.

The page draws every text with the browser's fonts, so a glyph missing here would fall back to another
face; the web build runs this on every change of the texts or the levels. What is kept:
  - printable ASCII (numbers, the page's own messages, anything a format puts together),
  - every character of every string in the JSON files given (the texts, the level file),
  - every character of the string literals in the other files given (the game's code, the page).

  subset_fonts.py --out DIR --font IN.ttf=OUT.woff2 ... --chars-from FILE ...
"""
import argparse
import json
import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of(v)


def characters(files):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for f in files:
        text = Path(f).read_text(encoding="utf-8")
        try:
            parsed = json.loads(text) if f.endswith(".json") else None
        except json.JSONDecodeError:
            parsed = None  # JSON with comments: its string literals serve as well
        if parsed is not None:
            for s in strings_of(parsed):
                chars.update(s)
        else:
            for m in LITERAL.finditer(text):
                chars.update(m.group(1))
    return {c for c in chars if c.isprintable() or c == "\u00a0"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--font", action="append", required=True, help="IN.ttf=OUT.woff2")
    parser.add_argument("--chars-from", action="append", default=[])
    parser.add_argument("--list", help="also write the kept characters to this file, one line")
    args = parser.parse_args()

    chars = characters(args.chars_from)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]  # kerning and ligatures as the full face has them
    options.name_IDs = ["*"]  # the licence and the font's names stay with it
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # FontForge's timestamps: nothing a browser reads
    for entry in args.font:
        source, name = entry.split("=", 1)
        font = TTFont(source)
        missing = sorted(c for c in chars if ord(c) not in font.getBestCmap())
        if missing:
            sys.exit(f"{source} has no glyph for {' '.join(f'U+{ord(c):04X}' for c in missing)}")
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in chars])
        subsetter.subset(font)
        font.flavor = "woff2"
        font.save(out / name)
    if args.list:
        Path(args.list).write_text("".join(sorted(chars)) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
