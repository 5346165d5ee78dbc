#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Elevens needs (Debian 12 or Ubuntu 24.04 and later).
#   scripts/install-deps.sh play   what building and playing need
#   scripts/install-deps.sh test   that, plus the test and developer tools
#   scripts/install-deps.sh web    what building and playing need, plus the browser build's
#   scripts/install-deps.sh webtest  the browser test's Chromium and node
# Uses apt-get directly as root, sudo otherwise; prints the list when neither works.
set -euo pipefail
set_name=${1:-test}

# Building and playing: the compiler and build tools, the libraries the game links (libcurl
# for the profile picture's download), and the fonts its labels are drawn with.
PLAY=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev
  libharfbuzz-dev libfreetype-dev libfontconfig-dev libstb-dev libcli11-dev libcurl4-openssl-dev
  fonts-dejavu-core fonts-noto-ui-core
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)
# Tests, benchmarks and checks: GoogleTest, Benchmark, rapidcheck, a virtual display with
# key presses for the window tests, the desktop-file and AppStream validators, lintian for
# the .deb, the fonts the text tests compare with, ccache for quicker rebuilds, and clang
# with its runtime libraries for the fuzz targets (scripts/fuzz.sh).
TEST=(
  libgtest-dev libbenchmark-dev librapidcheck-dev clang libclang-rt-dev
  xvfb xauth x11-utils xdotool
  appstream desktop-file-utils man-db dpkg-dev lintian
  fonts-lohit-deva fonts-lohit-beng-bengali fonts-noto-core ccache
)

# The browser build (scripts/web.sh): Debian's emscripten, its JavaScript optimizer's
# parser, and the tools that fetch and serve the sources; its test drives Chromium from node.
WEB=(emscripten node-acorn dpkg-dev python3)
WEBTEST=(chromium node-ws nodejs)

case "$set_name" in
  play) PACKAGES=("${PLAY[@]}") ;;
  test) PACKAGES=("${PLAY[@]}" "${TEST[@]}") ;;
  web) PACKAGES=("${PLAY[@]}" "${WEB[@]}") ;;
  webtest) PACKAGES=("${WEBTEST[@]}") ;;
  *) echo "usage: $0 play|test|web|webtest" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "All ${#PACKAGES[@]} packages are installed."
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Cannot install packages (not root and no sudo). Please install these yourself:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -q || ! "${SUDO[@]}" apt-get install -y -q "${missing[@]}"; then
  echo "Package installation failed. The packages needed are:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi
