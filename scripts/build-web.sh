#!/usr/bin/env bash
# Builds the browser version into build-web/site: the page shelfcrew.html, the program and the
# assets' two packs under content-hashed names, the manifest, icons and service worker, each with a
# Brotli and a gzip copy (scripts/web-site.py). Installs emscripten and the site's tools when they
# are missing and builds SDL2 and FreeType for WebAssembly once, into a cache folder outside the
# source tree (scripts/web-deps.sh). Prints the site folder last.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" emscripten nlohmann-json3-dev libstb-dev cmake ninja-build python3 xz-utils ca-certificates \
  brotli python3-fonttools >&2
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"  # emscripten's optimiser needs Debian's acorn
prefix="$("$root/scripts/web-deps.sh")"
build="$root/build-web"
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q "^SHELF_WEB_PREFIX:PATH=$prefix\$" "$build/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHELF_WINDOW=ON -DSHELF_BENCH=OFF \
    -DSHELF_WEB_PREFIX:PATH="$prefix" >&2
fi
cmake --build "$build" --target shelfcrew_site -j "${SHELF_JOBS:-$(nproc)}" >&2
echo "$build/site"
