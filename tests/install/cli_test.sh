#!/usr/bin/env bash
# The programs as a user meets them: every refusal exits 2 with a message, and the man
# page lists the options and screenshot moments that --help lists.
# Usage: cli_test.sh ELEVENS ELEVENS_TOOL MAN_PAGE
set -euo pipefail
elevens=$1 tool=$2 page=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp ELEVENS_CONFIG_DIR=$tmp/cfg ELEVENS_DATA_DIR=$tmp/data

refused() {  # refused PROGRAM ARGS...: exit 2 and something said on standard error
  local rc=0
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || rc=$?
  [ "$rc" = 2 ] || fail "$* exited $rc, not 2: $(cat "$tmp/err")"
  [ -s "$tmp/err" ] || fail "$* was refused without a message"
}
refused "$elevens" --bogus
refused "$elevens" --team-a 9999
refused "$elevens" --seed 1 --seed 2
refused "$elevens" --formation
refused "$elevens" --headless --quality 1
refused "$elevens" --headless --width 800
refused "$elevens" --at 3
refused "$tool"
refused "$tool" word
refused "$tool" nosuch
refused "$tool" word 7 0
# Without a display: the game's one line, nothing from the window system's libraries.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$elevens" >/dev/null 2>"$tmp/err" </dev/null || rc=$?
[ "$rc" = 2 ] || fail "without a display the game exited $rc, not 2"
[ "$(wc -l <"$tmp/err")" = 1 ] && grep -q "^elevens: no display" "$tmp/err" ||
  fail "without a display standard error is not the game's one line: $(cat "$tmp/err")"
"$elevens" --help >"$tmp/help" || fail "--help exited $?"
"$tool" --help >/dev/null || fail "elevens-tool --help exited $?"
grep -q "opens at its menu" "$tmp/help" || fail "--help does not say the game opens at its menu"
grep -q "man 6 elevens" "$tmp/help" || fail "--help does not say where the controls are listed"

# The man page as man shows it, one paragraph to a line where it fits.
if ! command -v man >/dev/null; then
  echo "man not installed: the man page is not compared with --help"
  exit 0
fi
LC_ALL=C.UTF-8 MANWIDTH=400 man -l "$page" 2>/dev/null | col -bx >"$tmp/man"
help_options=$(grep -oE '^ +(-h,)?--[a-z-]+' "$tmp/help" | grep -oE -- '--[a-z-]+' | sort -u)
# Each option's paragraph starts with its name (and its pair's, as in "--width W, --height H").
man_options=$(sed -n '/^OPTIONS/,/^ENVIRONMENT/p' "$tmp/man" | grep -E '^ {7}-' | grep -oE -- '--[a-z-]+' | sort -u)
[ -n "$help_options" ] && [ -n "$man_options" ] || fail "no options read from --help or the man page"
[ "$help_options" = "$man_options" ] ||
  fail "the man page and --help list different options: $(diff <(echo "$help_options") <(echo "$man_options") | grep '^[<>]' | tr '\n' ' ')"
help_moments=$(grep -- 'a moment of the match instead: ' "$tmp/help" | sed 's/.*instead: //' | tr -d ' ' | tr ',' '\n' |
               grep . | sort)
man_moments=$(grep -oE 'MOMENT is one of: [a-z, -]+' "$tmp/man" | sed 's/.*one of: //' | tr -d ' ' | tr ',' '\n' |
              grep . | sort)
[ "$(wc -l <<<"$help_moments")" -ge 2 ] || fail "no moments read from --help"
[ "$help_moments" = "$man_moments" ] ||
  fail "the man page and --help list different moments: $(diff <(echo "$help_moments") <(echo "$man_moments") | grep '^[<>]' | tr '\n' ' ')"
for env in ELEVENS_LOG ELEVENS_CONFIG_DIR ELEVENS_DATA_DIR XDG_DATA_HOME; do
  grep -q "^ *$env\b\|, $env\b" <(sed -n '/^ENVIRONMENT/,/^FILES/p' "$tmp/man") || fail "ENVIRONMENT lacks $env"
done
grep -q "services.txt" <(sed -n '/^FILES/,/^EXIT/p' "$tmp/man") || fail "FILES lacks services.txt"
echo "cli test: refusals exit 2; the man page and --help agree ($(wc -l <<<"$help_options") options, $(wc -l <<<"$help_moments") moments)"
