#!/usr/bin/env bash
# Builds Elevens for the browser into build/web/ and serves it on 127.0.0.1.
#   scripts/web.sh             build, then serve (ELEVENS_WEB_PORT, default 8011)
#   scripts/web.sh --build     only build
# Installs what is missing (emscripten and the desktop build's packages), builds the
# libraries for WebAssembly from Debian's sources once (scripts/web-deps.sh, cached under
# build/web-deps), bakes the navigation mesh with a desktop build of the baking tool and
# links the page. See docs/web.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
serve=1
case "${1:-}" in
  --build) serve=0 ;;
  "") ;;
  *) echo "usage: $0 [--build]" >&2; exit 2 ;;
esac
jobs=${ELEVENS_JOBS:-$(nproc 2>/dev/null || echo 2)}
export ELEVENS_JOBS=$jobs
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

scripts/install-deps.sh web

scripts/web-deps.sh

# The baking tool, built for this machine.
host=build/web-host
if [ ! -f "$host/build.ninja" ]; then
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DELEVENS_BUILD_TESTS=OFF -DELEVENS_BUILD_BENCH=OFF \
    -DELEVENS_LTO=OFF >/dev/null
fi
cmake --build "$host" --target elevens-navbake -j "$jobs"

out="$root/build/web"
wb=build/web-cmake
if [ ! -f "$wb/build.ninja" ]; then
  emcmake cmake -S . -B "$wb" -G Ninja -DCMAKE_BUILD_TYPE=Release -DELEVENS_WEB_OUTPUT="$out" \
    -DELEVENS_NAVBAKE="$root/$host/game/elevens-navbake" -DELEVENS_WEB_PREFIX="$root/build/web-deps/prefix"
fi
cmake --build "$wb" -j "$jobs"
echo "The page is in $out ($(du -sh "$out" | cut -f1))"

if [ "$serve" -eq 1 ]; then
  port=${ELEVENS_WEB_PORT:-8011}
  echo "Serving Elevens at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 "$root/scripts/web-serve.py" "$out" "$port"
fi
