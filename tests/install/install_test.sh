#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what a desktop needs is there and
# valid, and starts the installed programs from an unrelated folder.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$root/install.log" || { cat "$root/install.log"; fail "cmake --install"; }

id=org.elevens.Elevens
for f in games/elevens games/elevens-tool share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/elevens.6.gz share/man/man1/elevens-tool.1.gz share/doc/elevens/copyright \
         share/doc/elevens/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/games/elevens" ] || fail "the game is not executable"

# Icons: a PNG of the right size at every hicolor size (width and height from the IHDR chunk).
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  read -r w1 w2 w3 w4 h1 h2 h3 h4 <<<"$dims"
  w=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 )); h=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done

# The metadata is what desktops and software centres accept.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: metainfo not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
# The metainfo shows the game and says only what it does.
meta=$prefix/share/metainfo/$id.metainfo.xml
grep -q '<screenshot type="default">' "$meta" || fail "the metainfo has no screenshot"
grep -q '<url type="homepage">' "$meta" || fail "the metainfo has no home page"
grep -qi 'replay' "$meta" && fail "the metainfo promises replays"
grep -q '<requires>' "$meta" && fail "the metainfo requires something the default window does not have"
grep -qx "Exec=elevens" "$prefix/share/applications/$id.desktop" || fail "the menu entry does not start elevens"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the menu entry names another icon"
if command -v man >/dev/null; then
  for page in man6/elevens.6.gz man1/elevens-tool.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
  done
fi

# The installed game, started from a folder that has nothing of the project in it, with
# a fresh home: a short headless match, its report and the saved counters.
mkdir -p "$root/elsewhere" "$root/home"
cd "$root/elsewhere"
out=$(env -u ELEVENS_CONFIG_DIR -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$root/home" \
      "$prefix/games/elevens" --headless --seed 3 --frames 600 --report "$root/report.json" 2>&1) ||
  fail "the installed game exited $?: $out"
[ -s "$root/report.json" ] || fail "no report written"
[ -f "$root/home/.config/elevens/prefs.txt" ] || [ ! -e "$root/home/.config/elevens" ] || fail "half-made config folder"
ls "$root/home/.local/state/elevens/elevens.log" >/dev/null 2>&1 || fail "no log file in the state folder"
[ -z "$(ls -A "$root/elsewhere")" ] || fail "the game wrote into the folder it was started from: $(ls -A "$root/elsewhere")"
"$prefix/games/elevens" --help | grep ELEVENS_LOG >/dev/null || fail "--help does not mention ELEVENS_LOG"
[ "$("$prefix/games/elevens-tool" word 0 0)" != "" ] || fail "elevens-tool printed nothing"
# The menu entry speaks the game's languages and names the window's class.
for key in 'Name[hi]' 'Name[bn]' 'Comment[hi]' 'Comment[bn]'; do
  grep -qF "$key=" "$prefix/share/applications/$id.desktop" || fail "the menu entry has no $key"
done
wmclass=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$id.desktop")
[ -n "$wmclass" ] || fail "the menu entry has no StartupWMClass"

# With a display: the installed game's window has its icon, and closing it mid-match keeps
# only the window's place and the first run's language, written whole.
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  cfg=$root/window-cfg
  # Under the sanitizers, leak checks are off for a window as in the screenshot tests: the
  # system's X11 and GL libraries, unloaded by then, leave blocks no suppression can name.
  SDL_AUDIODRIVER=dummy LANG=bn_BD.UTF-8 HOME="$root/home" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$prefix/games/elevens" --config-dir "$cfg" >"$root/window.log" 2>&1 &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --pid "$pid" --name '^Elevens$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { kill "$pid"; cat "$root/window.log"; fail "the installed game opened no window"; }
  # The icon comes once the renderer is up, a moment after the window appears.
  icon=""
  for _ in $(seq 1 100); do
    xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep "Icon (64 x 64)" >/dev/null && { icon=yes; break; }
    sleep 0.1
  done
  [ -n "$icon" ] || { kill "$pid"; cat "$root/window.log"; fail "the window has no icon"; }
  class=$(xprop -id "$win" WM_CLASS 2>&1 || true)
  printf '%s\n' "$class" | grep "\"$wmclass\"" >/dev/null || {
    kill -0 "$pid" 2>/dev/null || echo "the game is no longer running" >&2
    kill "$pid" 2>/dev/null; cat "$root/window.log"
    fail "the window's class ($class) is not the menu entry's $wmclass"
  }
  sleep 1
  kill -TERM "$pid"  # what the window's close button sends too: a quit request
  rc=0; wait "$pid" || rc=$?
  [ "$rc" = 0 ] || { cat "$root/window.log"; fail "closing the window exited $rc"; }
  grep -q "^Lang	2	" "$cfg/prefs.txt" || fail "a Bengali locale did not choose Bangla on the first run"
  grep -q "^WindowWidth	" "$cfg/prefs.txt" || fail "the window's size was not kept"
  grep -Eq "^(WinCount|LossCount|TotalGoal)	" "$cfg/prefs.txt" && fail "closing mid-match stored a result"
  [ "$(ls "$cfg")" = prefs.txt ] || fail "closing left files behind: $(ls "$cfg")"
else
  echo "no display: the window checks are skipped"
fi

echo "install test: all checks passed"
