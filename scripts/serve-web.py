#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1 with the MIME types it needs.

Usage: serve-web.py [--port N] [--bind ADDRESS] FOLDER   (port 0 picks a free one). Prints the
game's address.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Explicit, so that the machine's mime.types cannot change them.
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".png": "image/png",
        "": "application/octet-stream",
    }

    def redirected(self):
        path, query = (self.path.split("?", 1) + [""])[:2]
        if path not in ("/", "/index.html"):
            return False
        self.send_response(302)
        self.send_header("Location", "/shelfcrew.html" + ("?" + query if query else ""))
        self.end_headers()
        return True

    def do_GET(self):
        if not self.redirected():
            super().do_GET()

    def do_HEAD(self):
        if not self.redirected():
            super().do_HEAD()

    def end_headers(self):
        # A rebuilt game must not mix with a cached older half.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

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
