#!/usr/bin/env bash
# Builds the browser build (scripts/web.sh --build) and plays it in Debian's headless
# Chromium (tests/web/web-test.js): touch and keys on a phone-sized screen, the menu's
# screens, matches to full time, a reload that keeps the saved data, a headless seeded match.
#   scripts/web-test.sh                 build and test (CI runs it: .ci/run)
#   ELEVENS_WEB_SCREENS=docs/screens scripts/web-test.sh   also keep the screenshots
# ELEVENS_JOBS sets the build's jobs (default: the cores this process may use).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
start=$SECONDS
scripts/install-deps.sh webtest
scripts/web.sh --build
built=$SECONDS
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
node --test tests/web/web-test.js
echo "browser build $((built - start)) s, browser test $((SECONDS - built)) s"

