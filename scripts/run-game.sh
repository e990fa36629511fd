#!/usr/bin/env bash
# Builds Shelf Crew (Release) and starts it; extra arguments go to the game (e.g. --headless).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHELF_WINDOW=ON >/dev/null
cmake --build "$root/build" --target shelfcrew
exec "$root/build/app/shelfcrew" --assets "$root/assets" "$@"
