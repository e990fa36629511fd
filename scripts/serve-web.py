#!/usr/bin/env python3
"""Serves the browser build's site folder on 127.0.0.1 the way a phone should get it: the Brotli
or gzip copy the browser accepts (Content-Encoding, Vary), content-hashed files cached for good,
the page, the manifest and the service worker revalidated on every visit.

Usage: serve-web.py [--port N] [--bind ADDRESS] [--verbose] FOLDER   (port 0 picks a free one).
Prints the game's address.
"""
import argparse
import email.utils
import functools
import hashlib
import http.server
import os
import re
import sys

# Explicit, so that the machine's mime.types cannot change them.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".pack": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
# name.0123456789abcdef.ext, as scripts/web-site.py names what never changes under its name.
HASHED = re.compile(r"\.[0-9a-f]{16}\.[a-z]+$")
# The browser's preference order when it accepts both.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings an Accept-Encoding header allows (q=0 forbids one)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = re.search(r"q=([0-9.]+)", params)
        if name and not (q and float(q.group(1)) == 0):
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    def redirected(self):
        path, query = (self.path.split("?", 1) + [""])[:2]
        if path not in ("/", "/index.html"):
            return False
        self.send_response(302)
        self.send_header("Location", "/shelfcrew.html" + ("?" + query if query else ""))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", "0")
        self.end_headers()
        return True

    def send_head(self):
        path = self.translate_path(self.path)
        name = os.path.basename(path)
        ext = os.path.splitext(name)[1]
        # Only the site's own files: no listings, no compressed copies asked for by name.
        if not os.path.isfile(path) or ext not in TYPES:
            self.send_error(404, "Not found")
            return None
        encoding, served = None, path
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in allowed and os.path.isfile(path + suffix):
                encoding, served = coding, path + suffix
                break
        stat = os.stat(served)
        tag = '"%s"' % hashlib.sha1(("%s:%d:%d" % (served, stat.st_size, stat.st_mtime_ns)).encode()).hexdigest()[:20]
        cache = "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache"
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", cache)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", cache)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        return body

    def do_GET(self):
        if not self.redirected():
            super().do_GET()

    def do_HEAD(self):
        if not self.redirected():
            super().do_HEAD()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the Shelf Crew browser build.")
    parser.add_argument("--port", type=int, default=8013)
    parser.add_argument("--bind", default="127.0.0.1",
                        help="the address to listen on (default 127.0.0.1, this machine only)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    parser.add_argument("folder")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    server.verbose = args.verbose
    print(f"Serving http://{args.bind}:{server.server_address[1]}/shelfcrew.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
