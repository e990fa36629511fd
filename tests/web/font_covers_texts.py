#!/usr/bin/env python3
"""The browser build's font, cut to the glyphs the game draws, still holds every character of
every label, lesson, colour symbol and number the game can show: the texts of the scenes and the
game's code (string literals, with their \\u escapes), of the settings and text assets, and the
digits. A character missing there would be drawn as an empty box in the browser only.

Usage: font_covers_texts.py SOURCE_DIR   (needs fontTools, Debian's python3-fonttools)
"""
import runpy
import types
import json
import os
import re
import sys
import tempfile

from fontTools.ttLib import TTFont

# The code whose strings reach the screen: scenes built in code, the game's panels, tutorials,
# colour symbols and refusal reasons.
TEXT_CODE = ("scenes", "presentation", "board", "framework", "level", "data")
TEXT_ASSETS = ("SettingsData.json", "TextSettingsData.json", "GameSettings.json", "ItemDatas.json")
NUMBER_GLYPHS = "0123456789+-%x:/.,"


def string_literals(text):
    for match in re.finditer(r'"((?:[^"\\\n]|\\.)*)"', text):
        body = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), match.group(1))
        yield re.sub(r"\\[nt\\\"']", " ", body)


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)


def shown_texts(source):
    """(where, text) for every text the game can show."""
    for folder in TEXT_CODE:
        for base, _, names in os.walk(os.path.join(source, folder)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(base, name)
                    with open(path, encoding="utf-8") as f:
                        for text in string_literals(f.read()):
                            yield os.path.relpath(path, source), text
    for name in TEXT_ASSETS:
        with open(os.path.join(source, "assets", name), encoding="utf-8") as f:
            for text in strings_of(json.load(f)):
                yield "assets/" + name, text
    yield "numbers", NUMBER_GLYPHS


def main():
    source = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    # The build's own site script, loaded for its font cut (its main does not run).
    site = types.SimpleNamespace(**runpy.run_path(os.path.join(source, "scripts", "web-site.py")))
    full_path = os.path.join(source, "assets", site.FONT)
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        cut_path = os.path.join(folder, "font.ttf")
        site.subset_font(full_path, cut_path, site.font_characters(source, os.path.join(source, "assets")))
        cut = TTFont(cut_path).getBestCmap()
        full = TTFont(full_path).getBestCmap()
        for where, text in shown_texts(source):
            for char in text:
                if char.isprintable() and ord(char) in full and ord(char) not in cut:
                    failures.append("%s: %r needs U+%04X %r, which the cut font lacks" % (where, text, ord(char), char))
        for symbol in ("\u2665", "\u2605"):  # colour symbols drawn as text
            if ord(symbol) not in cut:
                failures.append("the colour symbol U+%04X is missing" % ord(symbol))
        if ord("\u0416") in cut:  # a Cyrillic letter no text uses
            failures.append("the font was not cut: it still holds glyphs no text uses")
        full_size, cut_size = os.path.getsize(full_path), os.path.getsize(cut_path)
        if cut_size * 4 > full_size:
            failures.append("the cut font is %d bytes, more than a quarter of the full %d" % (cut_size, full_size))
    for line in failures:
        print("font_covers_texts: " + line)
    if failures:
        return 1
    print("font_covers_texts: %d glyphs kept of %d; every shown text is covered (%d bytes of %d)"
          % (len(cut), len(full), cut_size, full_size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
