#!/usr/bin/env bash
# Screenshots of the whole program, offscreen, in English and Chinese, with a
# simulated touch monitor and the simulated displays: starts the monitor
# simulator on a private socket and runs the screenshot tool once per
# language in a throwaway home, so nothing of the user's is read or changed.
# The displays are those of an X11 desktop (a laptop panel and the touch
# monitor to its right, no scaling), as the program's users have them, and
# so is the session, whatever session the script is run from.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
OUT=$(mkdir -p "${2:-docs/screenshots}" && cd "${2:-docs/screenshots}" && pwd)
BIN="$BUILD/TAVRIX.app/Contents/MacOS"
FIXTURE="$(cd "$(dirname "$0")/.." && pwd)/tools/screenshots/desktop.json"

DIR=$(mktemp -d "${TMPDIR:-/tmp}/tavrix-screenshots.XXXXXX")
chmod 700 "$DIR"
SIM_PID=""
finish() {
    [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
    rm -rf "$DIR"
}
trap finish EXIT

shoot() {  # LANG-NAME LOCALE
    local home="$DIR/home-$1"
    mkdir -p "$home"
    rm -f "$DIR/monitor.osd.json"
    "$BIN/monitor-sim" serve --socket "$DIR/monitor.sock" >"$DIR/monitor-sim.log" 2>&1 &
    SIM_PID=$!
    for _ in $(seq 50); do
        [ -S "$DIR/monitor.sock" ] && break
        sleep 0.1
    done
    [ -S "$DIR/monitor.sock" ] || { cat "$DIR/monitor-sim.log" >&2; exit 1; }
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home" \
        XDG_SESSION_TYPE=x11 WAYLAND_DISPLAY= \
        LANG="$2.UTF-8" LANGUAGE="$2" LC_ALL= TAVRIX_PLATFORM=sim TAVRIX_SIM_FIXTURE="$FIXTURE" TAVRIX_MONITOR_SIM="$DIR/monitor.sock" \
        LD_LIBRARY_PATH="$BUILD/monitor-sim/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        "$BIN/tavrix-screenshots" "$OUT" --lang "$1" >"$DIR/shots-$1.log" 2>&1 \
        || { grep -v "hid write" "$DIR/shots-$1.log" | tail -40 >&2; exit 1; }
    grep '^wrote ' "$DIR/shots-$1.log"
    kill "$SIM_PID"; wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=""
    rm -f "$DIR/monitor.sock"
}

shoot en en_US
shoot zh zh_CN
