#!/usr/bin/env bash
# `make demo` on an ordinary desktop: an X server whose only display is not
# the touch monitor's. The demo must still show the monitor pages with the
# simulated monitor, so TAVRIX must find a display with the monitor's identity.
#   demo_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 0; }

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=""
demo_pid=""
finish() {
    [ -n "$demo_pid" ] && kill -TERM "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/demo.out" ] && cat "$work/demo.out" >&2; [ -n "${log:-}" ] && [ -f "$log" ] && tail -40 "$log" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
env -u TAVRIX_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
    XDG_SESSION_TYPE=x11 LANGUAGE=en bash "$src/scripts/demo.sh" "$build" >"$work/demo.out" 2>&1 &
demo_pid=$!

log=""
for _ in $(seq 100); do
    log=$(sed -n 's/^Its console output goes to \(.*\)\.$/\1/p' "$work/demo.out")
    [ -n "$log" ] && break
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended"
    sleep 0.1
done
[ -n "$log" ] || fail "the demo did not start TAVRIX"
for _ in $(seq 300); do
    grep -q "找到已知的HID触摸显示器设备: DisplayInfo" "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q "找到已知的HID触摸显示器设备: DisplayInfo" "$log" || fail "TAVRIX found no display of the touch monitor"
grep -q "simulated desktop" "$work/demo.out" || fail "the demo does not say it runs on the simulated desktop"
echo "make demo on a desktop without the monitor's display: ok"
