#!/usr/bin/env bash
# Builds the browser version into build-web/site: shelfcrew.html, .js, .wasm and .data (the assets
# packed). Installs emscripten when it is missing and builds SDL2 and FreeType for WebAssembly once,
# into a cache folder outside the source tree (scripts/web-deps.sh). Prints the site folder last.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" emscripten nlohmann-json3-dev cmake ninja-build python3 xz-utils ca-certificates >&2
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"  # emscripten's optimiser needs Debian's acorn
prefix="$("$root/scripts/web-deps.sh")"
build="$root/build-web"
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q "^SHELF_WEB_PREFIX:PATH=$prefix\$" "$build/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHELF_WINDOW=ON -DSHELF_BENCH=OFF \
    -DSHELF_WEB_PREFIX:PATH="$prefix" >&2
fi
cmake --build "$build" --target shelfcrew -j "${SHELF_JOBS:-$(nproc)}" >&2
echo "$build/site"
