#!/usr/bin/env bash
# Builds and runs the whole test suite: unit and integration tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets replaying their seeds (clang), then the Release
# build's tests (the kill test, the window tests under Xvfb), then the browser build played in
# headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
# SHELF_JOBS caps the parallel compile and test jobs (default: every core). Its three builds treat
# warnings as errors (SHELF_WERROR).
jobs="${SHELF_JOBS:-$(nproc)}"
export SDL_AUDIODRIVER=dummy

echo "== the sources follow .clang-format (scripts/check-format.sh --fix formats them)"
"$root/scripts/check-format.sh"

echo "== sanitizer build"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELF_SANITIZE=ON -DSHELF_WINDOW=OFF \
  -DSHELF_BENCH=OFF -DSHELF_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure -LE e2e

echo "== fuzz targets replay their seed corpora (clang, libFuzzer)"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELF_FUZZ=ON \
  -DSHELF_TESTS=OFF -DSHELF_WINDOW=OFF -DSHELF_BENCH=OFF -DSHELF_WERROR=ON >/dev/null
cmake --build "$root/build-fuzz" -j "$jobs" --target fuzz_targets
ctest --test-dir "$root/build-fuzz" -j "$jobs" --output-on-failure -L fuzz

echo "== release build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHELF_WINDOW=ON -DSHELF_BENCH=ON \
  -DSHELF_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure

echo "== the window under Xvfb"
xvfb-run -a -s "-screen 0 1080x1920x24" env SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 \
  "$root/build/tests/e2e/e2e_tests" --gtest_brief=1

echo "== the browser build in headless Chromium"
SHELF_JOBS="$jobs" "$root/scripts/test-web.sh" --game "$root/build/app/shelfcrew"
