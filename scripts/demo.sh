#!/usr/bin/env bash
# Tries TAVRIX without the monitor: starts the monitor simulator on a private
# socket and TAVRIX wired to it through the simulator's hidapi stand-in,
# prints what to try, and ends both on Ctrl+C.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
BIN="$BUILD/TAVRIX.app/Contents/MacOS"
SIM_LIB="$BUILD/monitor-sim/lib"
for f in "$BIN/TAVRIX" "$BIN/monitor-sim" "$SIM_LIB/libhidapi-hidraw.so.0"; do
    [ -e "$f" ] || { echo "demo: $f is missing; run 'make build' first" >&2; exit 1; }
done

# The socket turns commands into real input events: keep it in a folder only
# this user can enter.
BASE=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}
DIR=$(mktemp -d "$BASE/tavrix-demo.XXXXXX")
chmod 700 "$DIR"
export TAVRIX_MONITOR_SIM="$DIR/monitor.sock"

SIM_PID=""
APP_PID=""
finish() {
    trap - INT TERM EXIT
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
    [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
    rm -rf "$DIR"
    echo
    echo "demo: TAVRIX and the monitor simulator have ended."
}
trap finish INT TERM EXIT

"$BIN/monitor-sim" serve --socket "$TAVRIX_MONITOR_SIM" >"$DIR/monitor-sim.log" 2>&1 &
SIM_PID=$!
for _ in $(seq 50); do
    [ -S "$TAVRIX_MONITOR_SIM" ] && break
    kill -0 "$SIM_PID" 2>/dev/null || { cat "$DIR/monitor-sim.log" >&2; exit 1; }
    sleep 0.1
done
[ -S "$TAVRIX_MONITOR_SIM" ] || { echo "demo: the monitor simulator did not start" >&2; exit 1; }

LD_LIBRARY_PATH="$SIM_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$BIN/TAVRIX" >"$DIR/TAVRIX.log" 2>&1 &
APP_PID=$!

M="TAVRIX_MONITOR_SIM=$TAVRIX_MONITOR_SIM $BIN/monitor-sim"
cat <<TEXT
TAVRIX is running against a simulated touch monitor.
Its console output goes to $DIR/TAVRIX.log.

Try, from another terminal:
  $M touch 2048,2048 && $M release          # one tap in the middle of the monitor
  $M play $(cd "$(dirname "$0")/.." && pwd)/tools/monitor-sim/gestures/pinch.txt
  $M osd                                        # the monitor's OSD settings as JSON
  $M writes                                     # every report TAVRIX sent to the monitor
  $M unplug                                     # and '$M plug' again
  $M status

Press Ctrl+C here to end both.
TEXT

wait "$APP_PID" || true
APP_PID=""
echo "demo: TAVRIX has ended."
