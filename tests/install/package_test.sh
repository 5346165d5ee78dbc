#!/usr/bin/env bash
# Builds the .deb with cpack and checks its metadata and contents.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/*.deb)
[ -n "$deb" ] || fail "no .deb made"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# From the linked libraries (shlibdeps) and the libraries opened on first use, not a hand-kept list.
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libfreetype6 libharfbuzz0b libstb0 libstdc++6 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib"
done
# What is opened at run time, and the small font packages that hold the faces drawn.
for pkg in fonts-dejavu-core fonts-noto-ui-core libgl1 libegl1; do
  grep -Eq "(^|, )$pkg(,| |$)" <<<"$depends" || fail "Depends lacks $pkg"
done
grep -q "fonts-noto-core" <<<"$depends" && fail "Depends pulls the whole fonts-noto-core for two faces"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/games/elevens ./usr/games/elevens-tool ./usr/share/applications/org.elevens.Elevens.desktop \
         ./usr/share/icons/hicolor/48x48/apps/org.elevens.Elevens.png ./usr/share/metainfo/org.elevens.Elevens.metainfo.xml \
         ./usr/share/man/man6/elevens.6.gz ./usr/share/man/man1/elevens-tool.1.gz ./usr/share/doc/elevens/copyright \
         ./usr/share/doc/elevens/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
grep -q " ./usr/bin/" <<<"$contents" && fail "a games package keeps its programs in /usr/games, not /usr/bin"
# The packaged game itself runs: unpacked (not installed) and started headless from elsewhere.
dpkg-deb -x "$deb" "$out/root"
mkdir -p "$out/home"
(cd "$out/home" && HOME="$out/home" "$out/root/usr/games/elevens" --headless --seed 5 --frames 300 \
   --config-dir "$out/home/cfg" >"$out/run.log" 2>&1) || { cat "$out/run.log"; fail "the packaged game did not run"; }
"$out/root/usr/games/elevens" --version | grep "^elevens $(dpkg-deb -f "$deb" Version)" >/dev/null ||
  fail "the packaged game's version differs from the package's"
# What a Debian sponsor runs first: no error and no warning.
if command -v lintian >/dev/null; then
  lintian -EvIL +pedantic "$deb" >"$out/lintian.log" 2>&1 || true
  grep -v "running with root privileges" "$out/lintian.log" || true
  grep -Eq '^[EW]: ' "$out/lintian.log" && fail "lintian reports errors or warnings"
else
  echo "lintian not installed: the package is not checked by it"
fi
echo "package test: $(basename "$deb") passed"
