#!/usr/bin/env bash
# Builds the browser build (scripts/web.sh --build) and plays it in Debian's headless
# Chromium (tests/web/web-test.js): touch on a phone-sized screen, a bot match to full
# time, a reload that keeps the saved data, a headless seeded match.
#   scripts/web-test.sh                 build and test
#   ELEVENS_WEB_SCREENS=docs/screens scripts/web-test.sh   also keep the screenshots
# Not part of .ci/run yet: see docs/web.md for how long a cold build and the test take.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
missing=()
for p in chromium node-ws nodejs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then SUDO=(); elif command -v sudo >/dev/null; then SUDO=(sudo); else
    echo "Please install: apt-get install ${missing[*]}" >&2; exit 1; fi
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
scripts/web.sh --build
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
node --test tests/web/web-test.js
