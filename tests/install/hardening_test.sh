#!/usr/bin/env bash
# The installed programs carry Debian's hardening: RELRO, immediate binding (BIND_NOW), the
# stack protector and, in optimised builds, checked string and memory calls (_chk).
# Usage: hardening_test.sh BUILD_DIR BUILD_TYPE SOURCE_DIR
set -euo pipefail
build=$1 type=$2 source=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# check FILE FORTIFY(yes|no)
check() {
  local f=$1 fortify=$2
  readelf -lW "$f" | grep GNU_RELRO >/dev/null || fail "$f: no RELRO"
  readelf -dW "$f" | grep -E 'BIND_NOW|FLAGS_1.*\bNOW\b' >/dev/null || fail "$f: not bound now (BIND_NOW)"
  local syms
  syms=$(readelf --dyn-syms -W "$f")
  grep -q '__stack_chk_fail' <<<"$syms" || fail "$f: no stack protector (__stack_chk_fail)"
  if [ "$fortify" = yes ]; then
    local n
    n=$(grep -cE ' __[a-z0-9_]+_chk(@|$)' <<<"$syms" || true)
    [ "$n" -gt 0 ] || fail "$f: no checked calls (_FORTIFY_SOURCE)"
    echo "$f: RELRO, BIND_NOW, stack protector, $n checked calls"
  else
    echo "$f: RELRO, BIND_NOW, stack protector (a $type build has no checked calls)"
  fi
}

fortify=yes
[ "$type" = Debug ] && fortify=no
# The stripped programs as the .deb installs them.
cmake --install "$build" --strip --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }
for p in elevens elevens-tool; do
  [ -x "$tmp/prefix/games/$p" ] || fail "$p is not installed in games/"
  check "$tmp/prefix/games/$p" "$fortify"
  readelf -SW "$tmp/prefix/games/$p" | grep ' \.comment ' >/dev/null && fail "$p keeps the compilers' .comment section"
done
readelf -dW "$tmp/prefix/games/elevens" | grep 'libstb\.so' >/dev/null || fail "the game does not use the system's stb library"

# The same flags in a release build: a small program built with them.
cmake -S "$source/tests/install/hardening" -B "$tmp/probe" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DELEVENS_SOURCE_DIR="$source" >"$tmp/probe.log" 2>&1 && cmake --build "$tmp/probe" >>"$tmp/probe.log" 2>&1 ||
  { cat "$tmp/probe.log"; fail "the release probe did not build"; }
check "$tmp/probe/probe" yes
echo "hardening test: all checks passed"
