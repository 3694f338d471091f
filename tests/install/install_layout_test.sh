#!/usr/bin/env bash
# `cmake --install` into a staging directory, as `make install DESTDIR=...`
# does: the files it lays out, the installed programs running from their
# own libraries (not the build tree's), and the desktop entry validating.
# Then the installed TAVRIX itself changes a display on an X server of its
# own (the end-to-end case, run against the staged copy).
#   install_layout_test.sh BUILD_DIR PREFIX LIBDIR BINDIR UDEV_RULES_DIR DOCDIR [E2E_TEST]
set -uo pipefail

build=$1
prefix=$2
libdir=$3
bindir=$4
udev_dir=$5
docdir=$6
e2e=${7:-}
fail() { echo "FAIL: $*" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" >"$stage.log" 2>&1 || { cat "$stage.log" >&2; rm -f "$stage.log"; fail "cmake --install failed"; }
rm -f "$stage.log"

root="$stage$prefix"
bundle="$libdir/tavrix/TAVRIX.app/Contents/MacOS"
expected=(
  "$bundle/TAVRIX"
  "$bundle/relayctl"
  "$bundle/tavrix-osd"
  "$bundle/tavrix-touch"
  "$bundle/libtavrix_display_services.so"
  "$bundle/tavrix-touch-guard"
  "$libdir/tavrix/lib/libApp.so"
  "$libdir/tavrix/lib/libinput_relay.so"
  "$libdir/tavrix/lib/libtavrix_openssl.so"
  "$bindir/TAVRIX"
  "$bindir/relayctl"
  "$bindir/tavrix-osd"
  "$bindir/tavrix-touch"
  "$docdir/TAVRIX.txt"
  "$docdir/relayctl.txt"
  "$docdir/tavrix-osd.txt"
  "$docdir/tavrix-touch.txt"
)
echo "installed below $prefix:"
for f in "${expected[@]}"; do
  [ -e "$root/$f" ] || fail "missing $f"
  echo "  $f"
done
udev_rule="$stage$udev_dir/60-tavrix-monitor.rules"
[ -f "$udev_rule" ] || fail "missing the udev rule in $udev_dir"
echo "  $udev_dir/60-tavrix-monitor.rules"
grep -q 'TAG+="uaccess"' "$udev_rule" || fail "the udev rule does not grant uaccess"

# Desktop entries and icons are installed when the tree has them.
shopt -s nullglob
entries=("$root"/share/applications/*.desktop)
for entry in "${entries[@]}"; do
  echo "  share/applications/$(basename "$entry")"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
  fi
done
[ ${#entries[@]} -gt 0 ] || echo "  (no desktop entry in this tree)"
for icon in $(cd "$root" && find share/icons -type f 2>/dev/null); do echo "  $icon"; done

# Nothing of the test stand-ins is installed.
[ -z "$(find "$stage" -name 'monitor-sim' -o -name 'libhidapi*')" ] || fail "a test stand-in was installed"

# The links in bin/ reach the bundle, and the programs find their libraries
# through their own run path, not the build tree's.
for program in relayctl tavrix-osd tavrix-touch TAVRIX libtavrix_display_services.so; do
  [ "${program%.so}" = "$program" ] && { [ -x "$root/$bindir/$program" ] || fail "$bindir/$program does not lead to a program"; }
  ldd "$root/$bundle/$program" | grep -q "$build" && fail "$program still loads libraries from the build tree"
  ldd "$root/$bundle/$program" | grep -q "not found" && fail "$program misses a library: $(ldd "$root/$bundle/$program" | grep 'not found')"
done
# The library App loads itself finds its own libraries too, and libcrypto
# comes only with it: the installed program does not load it at start.
ldd "$root/$libdir/tavrix/lib/libtavrix_openssl.so" | grep -q "not found" && fail "libtavrix_openssl.so misses a library"
ldd "$root/$bundle/TAVRIX" | grep -q "libcrypto" && fail "TAVRIX loads libcrypto at start"
count=$("$root/$bindir/relayctl" methods 2>/dev/null | wc -l)
[ "$count" -eq 51 ] || fail "the installed relayctl lists $count methods"
"$root/$bindir/tavrix-touch" --help | grep -q '^    natural-scroll ' || fail "the installed tavrix-touch does not list its settings"
echo "make install layout: ok"

# The installed copy at work: a resolution chosen on its system display page
# is the X server's mode, with its display services loaded from beside it.
if [ -n "$e2e" ]; then
  out=$(mktemp)
  QT_QPA_PLATFORM=offscreen TAVRIX_E2E_BINARY="$root/$bundle/TAVRIX" \
    "$e2e" --gtest_filter='TouchEndToEnd.AResolutionChosenOnTheSystemDisplayPageIsTheServersMode' >"$out" 2>&1
  status=$?
  if grep -q '\[  SKIPPED \]' "$out"; then
    echo "installed copy on an X server: skipped ($(grep -m1 -A1 'SKIPPED\|Skipped' "$out" | tail -1))"
  elif [ $status -ne 0 ]; then
    cat "$out" >&2; rm -f "$out"; fail "the installed TAVRIX did not change the display"
  else
    echo "installed copy on an X server: ok"
  fi
  rm -f "$out"
fi
