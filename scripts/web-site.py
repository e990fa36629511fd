#!/usr/bin/env python3
"""Makes the browser build's site folder from what emscripten linked: the program's files under
content-hashed names, the assets in two packs (what the first board needs, then the sounds), the
font cut to the glyphs the game draws, the web app manifest, its icons, the service worker, and a
Brotli and a gzip copy beside every file.

Usage: web-site.py --program DIR --assets DIR --icons DIR --sources DIR --out DIR
(DIR of --program holds shelfcrew.html, .js and .wasm; --sources is the repository, whose code
and assets name the texts the font must keep.) Needs fontTools (python3-fonttools) and brotli.
"""
import argparse
import gzip
import hashlib
import json
import logging
import os
import re
import shutil
import struct
import subprocess
import sys

PROGRAM = "shelfcrew"
FONT = "fonts/DejaVuSans-Bold.ttf"
# Fetched after the first board is tappable; until then the game plays those clips silently.
LATE_FOLDERS = ("sounds/",)
PACK_MAGIC = b"SHPK"
# Where the game's texts come from: every string literal of its code and every string of its
# settings, so a label added anywhere is kept.
TEXT_FOLDERS = ("app", "board", "data", "engine", "framework", "level", "presentation", "scenes")
TEXT_SUFFIXES = (".cpp", ".h")
THEME = "#2b3655"
HASH_LENGTH = 16


def fail(message):
    sys.exit("web-site: " + message)


def literal_texts(source):
    """The decoded contents of the C++ string literals in `source` (escapes like \\u2665 decoded)."""
    texts = []
    for match in re.finditer(r'(?<![\w\'])(?:u8)?"((?:[^"\\\n]|\\.)*)"', source):
        body = match.group(1)
        body = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), body)
        body = re.sub(r"\\U([0-9A-Fa-f]{8})", lambda m: chr(int(m.group(1), 16)), body)
        texts.append(body)
    return texts


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def font_characters(sources, assets):
    """Printable ASCII (every label, number and level name is drawn from it) and every other
    character a literal in the game's code or a string in its settings holds."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in TEXT_FOLDERS:
        for base, _, files in os.walk(os.path.join(sources, folder)):
            for name in files:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        for text in literal_texts(f.read()):
                            chars.update(text)
    for name in sorted(os.listdir(assets)):
        if name.endswith(".json"):
            with open(os.path.join(assets, name), encoding="utf-8") as f:
                for text in json_strings(json.load(f)):
                    chars.update(text)
    return sorted(c for c in chars if c.isprintable() or c == " ")


def subset_font(source, target, chars):
    from fontTools import subset
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # "table not subset" notes
    options = subset.Options()
    options.hinting = True  # FreeType draws the small labels with the font's own hints
    options.name_IDs = ["*"]  # the licence and copyright notices stay in the file
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(chars))
    subsetter.subset(font)
    subset.save_font(font, target, options)


def write_pack(path, files):
    """A pack: "SHPK", the index's length (4 bytes, little-endian), the index (JSON: [[path,
    size], ...] in order), then the files' bytes one after another."""
    index = json.dumps([[name, len(data)] for name, data in files], separators=(",", ":")).encode()
    with open(path, "wb") as out:
        out.write(PACK_MAGIC + struct.pack("<I", len(index)) + index)
        for _, data in files:
            out.write(data)


def hashed(out, name, data):
    """Writes `data` as name.HASH.ext in `out`; returns that file name."""
    stem, ext = os.path.splitext(name)
    final = "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:HASH_LENGTH], ext)
    with open(os.path.join(out, final), "wb") as f:
        f.write(data)
    return final


def compress_copies(out):
    brotli = shutil.which("brotli")
    if brotli is None:
        fail("brotli is missing (apt-get install brotli)")
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        with open(path, "rb") as f:
            data = f.read()
        # mtime 0 and no name: the same input always gives the same bytes.
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        subprocess.run([brotli, "--quality=11", "--force", "--output=" + path + ".br", path], check=True)


def assets_files(assets, font_path):
    files = []
    for base, dirs, names in os.walk(assets):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(base, name)
            rel = os.path.relpath(path, assets).replace(os.sep, "/")
            if rel == FONT:
                path = font_path
            with open(path, "rb") as f:
                files.append((rel, f.read()))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for flag in ("program", "assets", "icons", "sources", "out"):
        parser.add_argument("--" + flag, required=True)
    args = parser.parse_args()
    out = args.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    scratch = out + ".work"
    os.makedirs(scratch, exist_ok=True)

    font_path = os.path.join(scratch, os.path.basename(FONT))
    subset_font(os.path.join(args.assets, FONT), font_path, font_characters(args.sources, args.assets))

    files = assets_files(args.assets, font_path)
    early = [(n, d) for n, d in files if not n.startswith(LATE_FOLDERS)]
    late = [(n, d) for n, d in files if n.startswith(LATE_FOLDERS)]
    build = {"files": {}, "packs": {}}
    for name, pack in (("core", early), ("sounds", late)):
        path = os.path.join(scratch, name + ".pack")
        write_pack(path, pack)
        with open(path, "rb") as f:
            data = f.read()
        build["packs"][name] = {"url": hashed(out, PROGRAM + "-" + name + ".pack", data), "bytes": len(data)}

    for ext in (".js", ".wasm"):
        with open(os.path.join(args.program, PROGRAM + ext), "rb") as f:
            data = f.read()
        build["files"][PROGRAM + ext] = hashed(out, PROGRAM + ext, data)
        build[ext[1:] + "Bytes"] = len(data)

    icons = {}
    for name in sorted(os.listdir(args.icons)):
        with open(os.path.join(args.icons, name), "rb") as f:
            icons[name] = hashed(out, name, f.read())
    manifest = {
        "id": "./" + PROGRAM + ".html",
        "name": "Shelf Crew",
        "short_name": "Shelf Crew",
        "description": "Tap the stickmen, fill their hands from the shelves, clear the board.",
        "start_url": "./" + PROGRAM + ".html",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": [
            {"src": icons["icon-192.png"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": icons["icon-512.png"], "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": icons["icon-maskable-512.png"], "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=1)

    # The privacy notice opens in a tab of its own, by its plain name beside the page (kept offline
    # with the rest below).
    shutil.copyfile(os.path.join(args.assets, "privacy.html"), os.path.join(out, "privacy.html"))

    with open(os.path.join(args.program, PROGRAM + ".html"), encoding="utf-8") as f:
        page = f.read()
    build["icon"] = icons["icon-192.png"]
    with open(os.path.join(args.sources, "engine", "platform", "web", "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    # The version names everything the page loads and the worker that keeps it, so any change
    # makes a new one.
    version = hashlib.sha256(json.dumps(build, sort_keys=True).encode() + page.encode() +
                             worker.encode()).hexdigest()[:HASH_LENGTH]
    build["version"] = version
    for marker in ("/*SHELF_BUILD*/null", 'src="%s.js"' % PROGRAM, "{{ICON}}"):
        if marker not in page:
            fail("the page has no " + marker)
    page = page.replace("/*SHELF_BUILD*/null", json.dumps(build, sort_keys=True))
    page = page.replace('src="%s.js"' % PROGRAM, 'src="%s"' % build["files"][PROGRAM + ".js"])
    page = page.replace("{{ICON}}", icons["icon-192.png"])
    with open(os.path.join(out, PROGRAM + ".html"), "w", encoding="utf-8") as f:
        f.write(page)

    # The service worker keeps one version's files; the page and the manifest are fetched by these names.
    kept = [PROGRAM + ".html", "manifest.webmanifest"] + sorted(
        n for n in os.listdir(out) if n not in (PROGRAM + ".html", "manifest.webmanifest"))
    if "/*SHELF_FILES*/null" not in worker or "/*SHELF_VERSION*/null" not in worker:
        fail("sw.js has no file list or version marker")
    worker = worker.replace("/*SHELF_FILES*/null", json.dumps(kept)).replace("/*SHELF_VERSION*/null", json.dumps(version))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    compress_copies(out)
    shutil.rmtree(scratch)
    print("web-site: version %s in %s" % (version, out))


if __name__ == "__main__":
    main()
