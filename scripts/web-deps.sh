#!/usr/bin/env bash
# Builds SDL2 and FreeType for WebAssembly from Debian's source packages into a cache folder
# outside the source tree, and prints that folder's prefix (include/ and lib/). A finished prefix
# is reused as it is. Needs emscripten on PATH.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${SHELF_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shelfcrew-web}"
jobs="${SHELF_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The prefix is keyed by this script and the compiler, so changing either builds afresh.
key="$( (cat "$0"; emcc --version | head -1) | sha256sum | cut -c1-16)"
prefix="$cache/sdl-$key"
mkdir -p "$cache"
# One build per prefix at a time, when several checkouts share the cache.
exec 9>"$cache/sdl-$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "web-deps: $*" >&2; }
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include/SDL2" "$prefix/lib"

# Source packages through a private apt configuration: the system's own sources, as deb-src,
# with their signed indexes kept in the cache, so the machine's apt setup is left alone.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
rm -f "$apt_dir/parts/"*
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -nE 's/^deb[[:space:]]+/deb-src /p' "$f" >"$apt_dir/parts/$(basename "$f").list"
done
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o "Debug::NoLocking=1")
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
log "fetching the source packages"
# A configured repository without source packages fails its part of the update; Debian's own suffice.
apt-get "${apt_opts[@]}" -qq update >&2 || log "some source indexes could not be fetched; going on with the rest"
(cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only \
  libsdl2 freetype >&2)
for archive in "$work"/libsdl2*.orig.tar.* "$work"/freetype_*.orig.tar.*; do
  case "$archive" in *.asc) continue ;; *-ft2demos.* | *-ft2docs.*) continue ;; esac
  tar -xf "$archive" -C "$work"
done
sdl="$(echo "$work"/SDL2-2.*)"
freetype="$(echo "$work"/freetype-2.*)"

# Compiles the listed C files in parallel into one static library: library NAME FLAGS... -- FILES...
library() {
  local name="$1"; shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local objects="$work/obj-$name"
  mkdir -p "$objects"
  log "compiling $name ($# files)"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'out="$0"; src="$1"; shift; o="$out/$(echo "$src" | tr / _).o"; emcc -O2 -w "$@" -c "$src" -o "$o" >&2' \
    "$objects" {} "${flags[@]}" 
  emar rcs "$prefix/lib/lib$name.a" "$objects"/*.o
}

# SDL2, its stock emscripten configuration, lean: without its software blitters, RLE and YUV
# (the game draws with OpenGL ES; a surface conversion takes SDL's generic path), a smaller download.
sdl_files=()
for d in "" atomic audio cpuinfo dynapi events file joystick haptic hidapi libm locale misc power render \
         render/software render/opengles2 sensor stdlib thread timer video video/yuv2rgb \
         audio/emscripten audio/disk audio/dummy filesystem/emscripten joystick/emscripten power/emscripten \
         locale/emscripten misc/emscripten timer/unix video/emscripten haptic/dummy sensor/dummy \
         loadso/dlopen thread/generic; do
  for f in "$sdl/src/$d"/*.c; do sdl_files+=("$f"); done
done
library SDL2 -DSDL_LEAN_AND_MEAN=1 -I"$sdl/include" -I"$sdl/src" -- "${sdl_files[@]}"
cp "$sdl"/include/*.h "$prefix/include/SDL2/"

# freetype: only what a TrueType font with hinting, outlines and strokes needs.
cat >"$freetype/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
# No compressed (WOFF) fonts, so no zlib.
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* no zlib */|' "$freetype/include/freetype/config/ftoption.h"
ft_files=()
for f in base/ftsystem base/ftinit base/ftdebug base/ftbase base/ftbbox base/ftbitmap base/ftglyph \
         base/ftstroke base/ftsynth base/ftmm truetype/truetype sfnt/sfnt smooth/smooth \
         autofit/autofit psnames/psnames; do
  ft_files+=("$freetype/src/$f.c")
done
library freetype -DFT2_BUILD_LIBRARY -I"$freetype/include" -- "${ft_files[@]}"
mkdir -p "$prefix/include/freetype2"
cp -r "$freetype/include/ft2build.h" "$freetype/include/freetype" "$prefix/include/freetype2/"

# nlohmann/json, stb's PNG coder and its Vorbis decoder are header-only: the desktop's copies serve.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_vorbis.h "$prefix/include/stb/"

rm -rf "$work"
touch "$prefix/.complete"
log "built into $prefix"
echo "$prefix"
