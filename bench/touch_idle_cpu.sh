#!/usr/bin/env bash
# Whole-process CPU of TAVRIX while its touch service is connected to the
# (simulated) monitor and idle: the 1 ms poll of the touch interface, the
# 50 ms OSD poll and the 3 s display polls, nothing touched.
#   bench/touch_idle_cpu.sh [build-dir] [seconds]
# Prints the share of one core used over the measured interval.
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SECONDS_MEASURED=${2:-20}
BIN="$BUILD/TAVRIX.app/Contents/MacOS"
WORK=$(mktemp -d)
SOCK="$WORK/monitor.sock"
cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null || true
    [ -n "${SIM:-}" ] && kill "$SIM" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

"$BIN/monitor-sim" serve --socket "$SOCK" >"$WORK/sim.log" 2>&1 &
SIM=$!
for _ in $(seq 1 100); do [ -S "$SOCK" ] && break; sleep 0.1; done
"$BIN/monitor-sim" --socket "$SOCK" plug

env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen TAVRIX_PLATFORM=sim \
    LD_LIBRARY_PATH="$BUILD/monitor-sim/lib" TAVRIX_MONITOR_SIM="$SOCK" \
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
    stdbuf -oL "$BIN/TAVRIX" >"$WORK/app.log" 2>&1 &
APP=$!

for _ in $(seq 1 300); do
    grep -q "HID设备连接成功" "$WORK/app.log" 2>/dev/null && break
    kill -0 "$APP" 2>/dev/null || { echo "TAVRIX exited:"; cat "$WORK/app.log"; exit 1; }
    sleep 0.1
done
grep -q "HID设备连接成功" "$WORK/app.log" || { echo "the touch service did not connect"; tail -20 "$WORK/app.log"; exit 1; }
sleep 3  # let start-up work finish

ticks() { awk '{print $14 + $15}' "/proc/$APP/stat"; }
HZ=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$SECONDS_MEASURED"
t1=$(ticks); s1=$(date +%s.%N)
awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$HZ" \
    'BEGIN { cpu = (t1 - t0) / hz; wall = s1 - s0; printf "idle connected touch service: %.2f %% of one core (%.2f s CPU in %.1f s)\n", 100 * cpu / wall, cpu, wall }'
