#!/usr/bin/env bash
# The browser test: builds the browser version, installs Chromium and playwright-core (the version
# pinned, with its checksum, in tests/web/package-lock.json, into the cache folder outside the
# source tree), then plays the game in headless Chromium (tests/web/play.cjs, then the phone layout
# in tests/web/layout.cjs). Extra arguments
# go to the test: --game PATH compares its save file with the desktop program's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${SHELF_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shelfcrew-web}"
site="$("$root/scripts/build-web.sh")"
"$root/scripts/deps.sh" chromium
if ! command -v npm >/dev/null; then "$root/scripts/deps.sh" npm; fi

key="$(cat "$root/tests/web/package.json" "$root/tests/web/package-lock.json" | sha256sum | cut -c1-16)"
modules="$cache/node-$key"
mkdir -p "$cache"
exec 9>"$modules.lock"
flock 9
if [ ! -f "$modules/.complete" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --silent)
  touch "$modules/.complete"
fi
exec 9>&-
NODE_PATH="$modules/node_modules" node "$root/tests/web/play.cjs" "$site" "$@"
# The phone layout: the board, touch targets, changing insets and a phone turned sideways.
NODE_PATH="$modules/node_modules" node "$root/tests/web/layout.cjs" "$site"
