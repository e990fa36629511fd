#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and fuzzes one of them for a given time, starting from its
# seed corpus. New inputs go to build-fuzz/corpus/TARGET, findings to build-fuzz/findings/.
#   ./scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]   TARGET: save level settings script play
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer flags...]   (TARGET: save level settings script play)" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2
case "$target" in
  save) dict=save.dict ;;
  level | settings) dict=json.dict ;;
  script) dict=script.dict ;;
  play) dict="" ;;
  *) echo "$0: unknown target '$target' (save level settings script play)" >&2; exit 2 ;;
esac
"$root/scripts/deps.sh"
jobs="${SHELF_JOBS:-$(nproc)}"
build="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSHELF_FUZZ=ON -DSHELF_TESTS=OFF -DSHELF_WINDOW=OFF -DSHELF_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "fuzz_$target" fuzz_limit_seeds
limits="$build/tests/fuzz/limits"
SHELF_SOURCE_DIR="$root" "$build/tests/fuzz/fuzz_limit_seeds" "$limits"

corpus="$build/corpus/$target"
mkdir -p "$corpus" "$build/findings"
# Start from the seeds listed for the target (copied, so the repository's files stay as they are).
while read -r kind pattern; do
  [ "$kind" = "$target" ] || continue
  [ "$pattern" = "@limits" ] && files="$limits/$target/*" || files="$root/$pattern"
  for file in $files; do
    [ -f "$file" ] && cp -n "$file" "$corpus/" 2>/dev/null || true
  done
done < <(grep -E '^[a-z]+ ' "$root/tests/fuzz/seeds.txt")

flags=(-max_total_time="$seconds" -artifact_prefix="$build/findings/$target-" -print_final_stats=1)
# Inputs long enough to reach every limit of the target's input (libFuzzer's default stops at 4 KB).
if max_len="$("$build/tests/fuzz/fuzz_limit_seeds" --max-len "$target" 2>/dev/null)"; then
  flags+=(-max_len="$max_len")
fi
[ -n "$dict" ] && flags+=(-dict="$root/tests/fuzz/$dict")
cd "$build"
SHELF_SOURCE_DIR="$root" SDL_AUDIODRIVER=dummy "$build/tests/fuzz/fuzz_$target" "${flags[@]}" "$@" "$corpus"
