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
scripts/install-deps.sh webtest
scripts/web.sh --build
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
node --test tests/web/web-test.js
