#!/usr/bin/env bash
# Tries TAVRIX without the monitor: starts the monitor simulator on a private
# socket and TAVRIX wired to it through the simulator's hidapi stand-in,
# prints what to try, and ends both on Ctrl+C.
#
# The monitor and other-settings pages work on the display that carries the
# monitor's identity (its EDID maker). An ordinary desktop has none, so then
# TAVRIX runs on its simulated desktop, which has one, and every page can be
# tried; on a desktop where the monitor's display is present (or with
# TAVRIX_PLATFORM=x11) it runs on the real one. TAVRIX_PLATFORM=sim forces the
# simulated desktop.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
BIN="$BUILD/TAVRIX.app/Contents/MacOS"
SIM_LIB="$BUILD/monitor-sim/lib"
for f in "$BIN/TAVRIX" "$BIN/monitor-sim" "$BIN/relayctl" "$SIM_LIB/libhidapi-hidraw.so.0"; do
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

# The touch monitor's displays carry EDID maker 0x1EE4 (7908).
if [ -z "${TAVRIX_PLATFORM:-}" ]; then
    if timeout 10 "$BIN/relayctl" --platform x11 getDisplayInfo 2>/dev/null | grep -q '"vendorId":7908'; then
        TAVRIX_PLATFORM=x11
    else
        TAVRIX_PLATFORM=sim
    fi
fi
export TAVRIX_PLATFORM
if [ "$TAVRIX_PLATFORM" = sim ]; then
    DESKTOP_NOTE="on its simulated desktop (two displays, the touch monitor's on the right): no display
here carries the monitor's identity. Taps and gestures are recorded there, not sent to this desktop;
TAVRIX_PLATFORM=x11 make demo sends them here instead."
else
    DESKTOP_NOTE="on this desktop ($TAVRIX_PLATFORM)."
fi

LD_LIBRARY_PATH="$SIM_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$BIN/TAVRIX" >"$DIR/TAVRIX.log" 2>&1 &
APP_PID=$!

M="TAVRIX_MONITOR_SIM=$TAVRIX_MONITOR_SIM $BIN/monitor-sim"
cat <<TEXT
TAVRIX is running against a simulated touch monitor,
$DESKTOP_NOTE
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
