#!/usr/bin/env bash
# Installs pellox from a build folder into a staging folder (DESTDIR), as
# `make install` does, and checks every installed file as a user's system would
# use it; then removes it as `make uninstall` does, and builds the Debian package
# and checks that it holds the same files.
# Usage: install_check.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$(realpath "$1")
work=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
prefix=/usr/local
root=$work/root
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The files an install writes, relative to the prefix.
expected="bin/pellox
share/applications/pellox.desktop
share/doc/pellox/README.md
share/doc/pellox/examples/basic.plx
share/doc/pellox/examples/lift.plx
share/doc/pellox/examples/two_automata.plx
share/doc/pellox/examples/uses_run.plx
share/icons/hicolor/48x48/apps/pellox.png
share/icons/hicolor/scalable/apps/pellox.svg
share/man/man1/pellox.1
share/mime/packages/pellox.xml"
for picture in "$source_dir"/docs/images/*.png; do
  [ -e "$picture" ] && expected+=$'\n'"share/doc/pellox/docs/images/$(basename "$picture")"
done
expected=$(sort <<<"$expected")

# The manifest of a staged install is the build folder's; keep a user's own.
manifest=$build/install_manifest.txt
saved=""
if [ -f "$manifest" ]; then
  saved=$work/manifest.saved
  cp "$manifest" "$saved"
fi
restore_manifest() {
  if [ -n "$saved" ]; then cp "$saved" "$manifest"; else rm -f "$manifest"; fi
}
trap restore_manifest EXIT

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log"
installed=$(cd "$root$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] ||
  fail "installed files differ from the expected ones:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"
staged=$(sed "s|^$prefix/||" "$manifest" | sort)
[ "$staged" = "$expected" ] || fail "the install manifest does not list exactly the installed files"

# The program runs from where it was installed; the long options are the short ones.
bin=$root$prefix/bin/pellox
[ -x "$bin" ] || fail "bin/pellox is not executable"
version=$(ASAN_OPTIONS=detect_leaks=0 "$bin" -v)
[ "$version" = "  PELLOX: SyncCharts editor version $(sed -n 's/^.*PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "pellox -v printed '$version'"
[ "$(ASAN_OPTIONS=detect_leaks=0 "$bin" --version)" = "$version" ] || fail "--version differs from -v"
[ "$(ASAN_OPTIONS=detect_leaks=0 "$bin" --help)" = "$(ASAN_OPTIONS=detect_leaks=0 "$bin" -h)" ] ||
  fail "--help differs from -h"

# The manual page renders without a warning, and names every option and status.
page=$root$prefix/share/man/man1/pellox.1
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about pellox.1:"$'\n'"$warnings"
warnings=$(groff -ww -man -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns about pellox.1:"$'\n'"$warnings"
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -bx)
for word in -check -le -xfig -plx -prove -never -prove-limit .proveN.esi -h --help -v --version .plx.log .fig .le "EXIT STATUS" \
  "option inconnue: tapez pellox -h pour en connaitre la liste" "$version"; do
  grep -qF -- "$word" <<<"$rendered" || fail "the manual page does not show '$word'"
done
[ "$(grep -c '@' "$page" || true)" = 0 ] || fail "pellox.1 holds an unreplaced @...@"

# The desktop entry, its file type and its icon.
desktop=$root$prefix/share/applications/pellox.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=pellox %f' "$desktop" || fail "the desktop entry does not open the file it is given"
grep -qx 'Icon=pellox' "$desktop" || fail "the desktop entry names another icon"
mime_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")
cp -r "$root$prefix/share/mime" "$work/mime"
update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
grep -q "^[0-9]*:$mime_type:\*\.plx" "$work/mime/globs2" ||
  fail "the file type $mime_type is not given to *.plx"
size=$(identify -format '%wx%h' "$root$prefix/share/icons/hicolor/48x48/apps/pellox.png")
[ "$size" = 48x48 ] || fail "the 48x48 icon is $size"
xmllint --noout "$root$prefix/share/icons/hicolor/scalable/apps/pellox.svg" 2>"$work/svg.log" ||
  fail "pellox.svg: $(cat "$work/svg.log")"

# An installed example is a chart the installed program reads and checks.
cp "$root$prefix/share/doc/pellox/examples/lift.plx" "$work/"
(cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$bin" lift -check >"$work/check.txt") ||
  fail "pellox lift -check on the installed example: $(cat "$work/check.txt")"

# Uninstalling removes exactly what was installed, and pellox's own folders.
touch "$root$prefix/share/applications/other.desktop"
DESTDIR=$root cmake -DMANIFEST="$manifest" -P "$source_dir/cmake/uninstall.cmake" >"$work/uninstall.log"
left=$(cd "$root$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$left" = "share/applications/other.desktop" ] || fail "after uninstall, left: $left"
[ ! -e "$root$prefix/share/doc/pellox" ] || fail "after uninstall, share/doc/pellox is left"
[ -d "$root$prefix/share/man/man1" ] || fail "uninstall removed a shared folder"

# The Debian package holds the same files under /usr, and says what it needs.
(cd "$build" && cpack --config CPackConfig.cmake -B "$work/package" >"$work/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/pellox_*.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
  fail "no .deb was built"
else
  listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
  [ "$listed" = "$expected" ] ||
    fail "the package's files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$listed"))"
  info=$(dpkg-deb -f "$deb" Package Version Architecture Depends)
  grep -qx 'Package: pellox' <<<"$info" || fail "package name: $info"
  grep -q '^Depends: .*libfltk' <<<"$info" || fail "the package does not depend on the toolkit: $info"
  grep -q '^Depends: .*libcairo2' <<<"$info" || fail "the package does not depend on cairo: $info"
  grep -q '^Depends: .*libpango' <<<"$info" || fail "the package does not depend on pango: $info"
  dpkg-deb -x "$deb" "$work/unpacked"
  [ "$(ASAN_OPTIONS=detect_leaks=0 "$work/unpacked/usr/bin/pellox" -v)" = "$version" ] ||
    fail "the packaged pellox does not run"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed" >&2
  exit 1
fi
echo "PASS: installed, checked, uninstalled and packaged in $work"
