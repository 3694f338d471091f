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
