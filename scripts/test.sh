#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test.
# ELEVENS_SANITIZE=1 also builds and runs the tests under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_AUDIODRIVER=dummy ELEVENS_LOG_QUIET=1

run_preset() {
  local preset=$1
  cmake --preset "$preset" -DELEVENS_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # The screenshot tests need a display: a virtual one when there is none.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset" -j "$jobs"
  else
    ctest --preset "$preset" -j "$jobs"
  fi
}

run_preset debug
if [ "${ELEVENS_SANITIZE:-0}" = 1 ]; then
  # The leak suppressions are built into the test programs and the game (engine/app/LeakSuppressions.h).
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_preset asan
fi
