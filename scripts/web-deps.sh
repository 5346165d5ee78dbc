#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, from Debian's source
# packages: SDL2, SDL2_mixer, Bullet, Recast/Detour, FreeType and HarfBuzz.
#   scripts/web-deps.sh [PREFIX_ROOT]     (default build/web-deps)
# Sources go to build/web-deps/src, builds to build/web-deps/build, the installed
# headers and static libraries to build/web-deps/prefix. Each library leaves a stamp when
# it is installed, so a second run rebuilds nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:-$root/build/web-deps}
jobs=${ELEVENS_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$deps/src" "$deps/build" "$deps/prefix"
prefix="$deps/prefix"

# Debian's node modules (acorn for emcc's optimizer) when another node comes first.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v emcmake >/dev/null || { echo "emscripten is missing: apt-get install emscripten" >&2; exit 1; }

# Source package, version glob of its folder, stamp name.
PACKAGES=(libsdl2 libsdl2-mixer bullet recastnavigation freetype harfbuzz)

need_sources=()
for p in "${PACKAGES[@]}"; do
  [ -f "$deps/src/.$p.fetched" ] || need_sources+=("$p")
done

sudo_cmd() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else return 1; fi
}

# apt-get source needs deb-src entries: add them beside the system's deb entries (same
# URIs, suites and components) when there are none.
ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/elevens-deb-src.sources
  local tmp
  tmp=$(mktemp)
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    # deb822 files: copy each "Types: deb" stanza as "Types: deb-src".
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$list" ] && continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/deb-src/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f"
    done >"$tmp"
  fi
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
  fi
  if [ ! -s "$tmp" ] && [ ! -s "$tmp.list" ]; then
    echo "No deb entries found to copy. Add a deb-src entry for your Debian suites, e.g." >&2
    echo "  deb-src http://deb.debian.org/debian bookworm main" >&2
    exit 1
  fi
  echo "Adding deb-src entries for apt-get source:"
  if [ -s "$tmp" ]; then
    cat "$tmp"
    sudo_cmd cp "$tmp" "$list" || { echo "Cannot write $list (not root): add the entries above yourself" >&2; exit 1; }
  fi
  if [ -s "$tmp.list" ]; then
    cat "$tmp.list"
    sudo_cmd cp "$tmp.list" /etc/apt/sources.list.d/elevens-deb-src.list || { echo "Cannot add them (not root)" >&2; exit 1; }
  fi
  rm -f "$tmp" "$tmp.list"
  sudo_cmd apt-get update -q
}

if [ ${#need_sources[@]} -gt 0 ]; then
  command -v dpkg-source >/dev/null || sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -q dpkg-dev
  ensure_deb_src
  for p in "${need_sources[@]}"; do
    echo "== apt-get source $p"
    (cd "$deps/src" && apt-get source -q "$p" >"$deps/src/$p.log" 2>&1) || { cat "$deps/src/$p.log" >&2; exit 1; }
    touch "$deps/src/.$p.fetched"
  done
fi

srcdir() {  # the unpacked folder of a source package (its name before the version)
  local d
  d=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sort | tail -1)
  [ -n "$d" ] || { echo "no unpacked source for $1 in $deps/src" >&2; exit 1; }
  echo "$d"
}

# emcmake_build NAME SOURCE_DIR [cmake options...]
emcmake_build() {
  local name=$1 src=$2
  shift 2
  if [ -f "$prefix/.$name.built" ]; then return 0; fi
  echo "== building $name for WebAssembly"
  local b="$deps/build/$name"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$b.configure.log" 2>&1 || { tail -40 "$b.configure.log" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" >"$b.build.log" 2>&1 || { tail -40 "$b.build.log" >&2; exit 1; }
  cmake --install "$b" >"$b.install.log" 2>&1 || { tail -40 "$b.install.log" >&2; exit 1; }
  touch "$prefix/.$name.built"
}

# SDL2: its browser backend (canvas, events, touch, gamepad, Web Audio), no threads.
emcmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF
# SDL2_mixer: only the mixer; the game's clips are raw PCM, so no decoders.
emcmake_build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_INSTALL=ON
emcmake_build bullet "$(srcdir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF
emcmake_build recastnavigation "$(srcdir recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
emcmake_build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
emcmake_build harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
# Header-only libraries: Debian's own headers (libglm-dev, libcli11-dev, libstb-dev), linked
# in so the web build does not search the system's include folder.
for h in glm CLI stb; do
  [ -d "/usr/include/$h" ] || { echo "/usr/include/$h is missing: scripts/install-deps.sh play" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
echo "Web libraries ready in $prefix"
