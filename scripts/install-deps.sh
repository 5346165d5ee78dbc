#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Elevens builds and tests with.
# Uses apt-get directly as root, sudo otherwise; prints the list when neither works.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev
  libharfbuzz-dev libfreetype-dev libstb-dev libcurl4-openssl-dev libcli11-dev
  libgtest-dev libbenchmark-dev librapidcheck-dev
  fonts-noto-core fonts-lohit-deva fonts-lohit-beng-bengali fonts-dejavu-core
  xvfb xauth x11-utils xdotool libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)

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
