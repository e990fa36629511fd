#!/usr/bin/env bash
# Lists the C++ files that differ from .clang-format (exit code 1 when any does); with --fix,
# rewrites them in place. Files may be named; otherwise every tracked .cpp and .h.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/deps.sh" clang-format-14
format=clang-format-14

fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi

differ=0
for f in "${files[@]}"; do
  if [ $fix -eq 1 ]; then
    "$format" --style=file -i -- "$f"
  elif ! "$format" --style=file -- "$f" | cmp -s - "$f"; then
    echo "$f"
    differ=1
  fi
done
if [ $differ -eq 1 ]; then
  echo "these files differ from .clang-format; scripts/check-format.sh --fix rewrites them" >&2
fi
exit $differ
