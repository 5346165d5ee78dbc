#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Without a display the game runs headless for a short demo match.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
# Tests and benchmarks need the test tools, which playing does not.
cmake --preset release -DELEVENS_BUILD_TESTS=OFF -DELEVENS_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target elevens
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/elevens "$@"
else
  echo "No display found: running headless (pass --headless options to choose)."
  exec build/release/app/elevens --headless "$@"
fi
