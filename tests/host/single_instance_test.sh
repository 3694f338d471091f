#!/usr/bin/env bash
# Starts TAVRIX twice for the same user: the second copy must end at once
# with exit 0 after asking the first to come to the front; the first keeps
# running and hears the request.
set -uo pipefail
BIN=$1
HOME_DIR=$(mktemp -d)
RUNTIME_DIR="$HOME_DIR/run"
mkdir -m 700 "$RUNTIME_DIR"
FIRST_PID=
cleanup() {
    if [ -n "$FIRST_PID" ]; then kill -TERM "$FIRST_PID" 2>/dev/null; wait "$FIRST_PID" 2>/dev/null; fi
    rm -rf "$HOME_DIR"
}
trap cleanup EXIT
# exec: the background job's pid is then TAVRIX's own, so the cleanup ends it.
run() {
    exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
        XDG_RUNTIME_DIR="$RUNTIME_DIR" "$BIN" "$@"
}

run >"$HOME_DIR/first.txt" 2>&1 &
FIRST_PID=$!
LOG="$HOME_DIR/Documents/Tavrix/Log/log_0.log"
for _ in $(seq 1 200); do
    [ -s "$LOG" ] && grep -q "Feed URL: " "$LOG" && break
    kill -0 "$FIRST_PID" 2>/dev/null || { echo "first copy exited early:"; cat "$HOME_DIR/first.txt"; exit 1; }
    sleep 0.1
done

START=$(date +%s%N)
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
    XDG_RUNTIME_DIR="$RUNTIME_DIR" "$BIN" >"$HOME_DIR/second.txt" 2>&1
CODE=$?
ELAPSED_MS=$(( ($(date +%s%N) - START) / 1000000 ))

fail=0
[ "$CODE" -eq 0 ] || { echo "second copy: exit code $CODE"; fail=1; }
grep -q "already running" "$HOME_DIR/second.txt" || { echo "second copy did not say the first runs"; fail=1; }
kill -0 "$FIRST_PID" 2>/dev/null || { echo "the first copy is gone"; fail=1; }
for _ in $(seq 1 100); do
    grep -q "另一个副本请求显示窗口" "$LOG" && break
    sleep 0.1
done
grep -q "另一个副本请求显示窗口" "$LOG" || { echo "the first copy did not hear the second"; fail=1; }
if [ $fail -ne 0 ]; then
    echo "--- first ---"; cat "$HOME_DIR/first.txt"; echo "--- second ---"; cat "$HOME_DIR/second.txt"
    echo "--- log ---"; cat "$LOG"; exit 1
fi
echo "single instance: ok (second copy ended after ${ELAPSED_MS} ms)"
kill -TERM "$FIRST_PID"; wait "$FIRST_PID"; FIRST_PID=

# Two copies started at the same moment: exactly one stays, the other hands
# over and ends with 0. Each round in a runtime folder of its own.
PAIR=()
end_pair() { for p in "${PAIR[@]}"; do kill -TERM "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; PAIR=(); }
trap 'end_pair; cleanup' EXIT
for round in $(seq 1 "${RACE_ROUNDS:-6}"); do
    RUNTIME_DIR="$HOME_DIR/run-race-$round"
    mkdir -m 700 "$RUNTIME_DIR"
    run >"$HOME_DIR/race-a.txt" 2>&1 &
    A=$!
    run >"$HOME_DIR/race-b.txt" 2>&1 &
    B=$!
    PAIR=("$A" "$B")
    # The one that hands over ends within seconds; the other keeps running.
    ended=0; running=0
    for _ in $(seq 1 150); do
        ended=0
        for p in "$A" "$B"; do kill -0 "$p" 2>/dev/null || ended=$((ended + 1)); done
        [ $ended -ge 1 ] && break
        sleep 0.1
    done
    sleep 1
    for p in "$A" "$B"; do kill -0 "$p" 2>/dev/null && running=$((running + 1)); done
    if [ $running -ne 1 ]; then
        echo "two copies started together, round $round: $running running"
        echo "--- a ---"; cat "$HOME_DIR/race-a.txt"; echo "--- b ---"; cat "$HOME_DIR/race-b.txt"; exit 1
    fi
    end_pair
done
echo "single instance, two started together: ok (${RACE_ROUNDS:-6} rounds, one copy each time)"

# A socket served by another user's process, where this user's copy would
# listen: it is not asked, and TAVRIX starts. The foreign server is a real
# process: root binds the socket and then listens as "nobody", whose
# credentials the socket then carries. Only where the test runs as root.
if [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1; then
    echo "single instance, another user's socket: skipped (needs root to run a process as nobody)"
    exit 0
fi
RUNTIME_DIR="$HOME_DIR/run-foreign"
mkdir -m 700 "$RUNTIME_DIR"
SOCKET="$RUNTIME_DIR/com.tavrix.desktop.instance"
python3 -c '
import os, socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
os.chmod(sys.argv[1], 0o777)
ready = open(sys.argv[2], "w")  # opened while still root, written once listening
os.setgid(65534); os.setuid(65534)
s.listen(16)
ready.write("listening"); ready.close()
while True:
    c, _ = s.accept()
' "$SOCKET" "$HOME_DIR/foreign-ready" &
FOREIGN=$!
PAIR=("$FOREIGN")
for _ in $(seq 1 50); do [ -s "$HOME_DIR/foreign-ready" ] && break; sleep 0.1; done
[ -s "$HOME_DIR/foreign-ready" ] || { echo "the foreign server did not start"; exit 1; }
run >"$HOME_DIR/foreign-first.txt" 2>&1 &
FIRST_PID=$!
sleep 4
if ! kill -0 "$FIRST_PID" 2>/dev/null; then
    echo "TAVRIX did not start beside another user's socket:"; cat "$HOME_DIR/foreign-first.txt"; exit 1
fi
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
    XDG_RUNTIME_DIR="$RUNTIME_DIR" "$BIN" >"$HOME_DIR/foreign-second.txt" 2>&1
CODE=$?
if [ "$CODE" -ne 0 ] || ! grep -q "already running" "$HOME_DIR/foreign-second.txt"; then
    echo "a second copy did not find the first one (exit $CODE):"; cat "$HOME_DIR/foreign-second.txt"; exit 1
fi
echo "single instance, another user's socket: ok (not asked; the copy took its place)"
