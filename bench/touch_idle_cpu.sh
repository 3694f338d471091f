#!/usr/bin/env bash
# Whole-process CPU of TAVRIX against the (simulated) monitor, next to a
# baseline measured over the very same intervals: idle_timer, a Qt program
# that only runs a 1 ms timer (the period at which TAVRIX polls the touch
# interface). Two intervals:
#   connected: the touch service is connected and idle (the 1 ms touch poll,
#              the 50 ms OSD poll, the 3 s display polls, nothing touched);
#   scanning:  the monitor is unplugged and TAVRIX looks for it every 3 s.
#   bench/touch_idle_cpu.sh [build-dir] [seconds]
# Prints, per interval, both shares of one core (utime + stime from
# /proc/PID/stat) and their ratio, as "figure: ..." lines.
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SECONDS_MEASURED=${2:-20}
BIN="$BUILD/TAVRIX.app/Contents/MacOS"
BASELINE="$BUILD/bench/idle_timer"
for program in "$BIN/TAVRIX" "$BIN/monitor-sim" "$BASELINE" "$BUILD/monitor-sim/lib/libhidapi-hidraw.so.0"; do
    [ -e "$program" ] || { echo "touch_idle_cpu: $program is missing (build it first: make build)" >&2; exit 1; }
done
WORK=$(mktemp -d)
SOCK="$WORK/monitor.sock"
cleanup() {
    for pid in ${APP:-} ${TIMER:-} ${SIM:-}; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$BIN/monitor-sim" serve --socket "$SOCK" >"$WORK/sim.log" 2>&1 &
SIM=$!
for _ in $(seq 1 100); do [ -S "$SOCK" ] && break; sleep 0.1; done
"$BIN/monitor-sim" --socket "$SOCK" plug

# A home, runtime folder and no session bus of its own: a TAVRIX running on
# this desktop is neither asked to show itself nor disturbed.
mkdir -p "$WORK/home/.config" "$WORK/home/.local/share" "$WORK/home/.cache" "$WORK/run"
chmod 700 "$WORK/run"
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen TAVRIX_PLATFORM=sim \
    LD_LIBRARY_PATH="$BUILD/monitor-sim/lib" TAVRIX_MONITOR_SIM="$SOCK" \
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/run" \
    stdbuf -oL "$BIN/TAVRIX" >"$WORK/app.log" 2>&1 &
APP=$!
"$BASELINE" &
TIMER=$!

# Waits up to 30 s for the n-th line of TAVRIX's console holding the text.
wait_for_line() {
    local text=$1 count=${2:-1}
    for _ in $(seq 1 300); do
        [ "$(grep -c "$text" "$WORK/app.log" 2>/dev/null || true)" -ge "$count" ] && return 0
        kill -0 "$APP" 2>/dev/null || { echo "TAVRIX exited:" >&2; tail -20 "$WORK/app.log" >&2; exit 1; }
        sleep 0.1
    done
    echo "touch_idle_cpu: TAVRIX never said \"$text\"; its last lines:" >&2
    tail -20 "$WORK/app.log" >&2
    exit 1
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
HZ=$(getconf CLK_TCK)

# Both processes over the same interval: prints one figure line.
measure() {
    local name=$1 a0 b0 a1 b1 s0 s1
    a0=$(ticks "$APP"); b0=$(ticks "$TIMER"); s0=$(date +%s.%N)
    sleep "$SECONDS_MEASURED"
    a1=$(ticks "$APP"); b1=$(ticks "$TIMER"); s1=$(date +%s.%N)
    awk -v name="$name" -v a="$((a1 - a0))" -v b="$((b1 - b0))" -v s0="$s0" -v s1="$s1" -v hz="$HZ" 'BEGIN {
        wall = s1 - s0; app = 100 * a / hz / wall; timer = 100 * b / hz / wall
        ratio = b > 0 ? sprintf("%.2fx", a / b) : "n/a (the timer used less than one tick)"
        printf "figure: CPU %s (%.0f s) | TAVRIX %.2f %% of a core | 1 ms QTimer %.2f %% | %s\n", name, wall, app, timer, ratio
    }'
}

wait_for_line "HID设备连接成功"
sleep 3  # let start-up work finish
measure "connected, idle"

scans_started=$(grep -c "HID设备定时扫描已启动" "$WORK/app.log" || true)
"$BIN/monitor-sim" --socket "$SOCK" unplug
wait_for_line "HID设备定时扫描已启动" $((scans_started + 1))
sleep 3
measure "scanning, unplugged"
