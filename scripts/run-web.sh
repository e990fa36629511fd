#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and serves it on 127.0.0.1, port 8013 unless
# PORT says otherwise; open the address it prints. Extra arguments go to scripts/serve-web.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$("$root/scripts/build-web.sh")"
exec python3 "$root/scripts/serve-web.py" --port "${PORT:-8013}" "$@" "$site"
