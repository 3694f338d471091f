#!/usr/bin/env bash
# Starts TAVRIX without a display server, in a fresh home folder, and checks:
# it says it runs offscreen, writes ~/Documents/Tavrix/Log/log_0.log with
# lines in the log format, and exits 0 on SIGTERM.
set -uo pipefail
BIN=$1
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
OUT="$HOME_DIR/stdout.txt"
# A runtime folder of its own: the single-instance socket lives there, and a
# TAVRIX the user has running (or another test's) must not answer this one.
RUNTIME_DIR="$HOME_DIR/run"
mkdir -m 700 "$RUNTIME_DIR"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
    XDG_RUNTIME_DIR="$RUNTIME_DIR" XDG_DOCUMENTS_DIR="$HOME_DIR/Documents" "$BIN" >"$OUT" 2>&1 &
PID=$!

LOG="$HOME_DIR/Documents/Tavrix/Log/log_0.log"
# Poll (bounded) until the program has written its first lines.
for _ in $(seq 1 200); do
    if [ -s "$LOG" ] && grep -q "Feed URL: " "$LOG"; then break; fi
    if ! kill -0 "$PID" 2>/dev/null; then echo "TAVRIX exited early:"; cat "$OUT"; exit 1; fi
    sleep 0.1
done

kill -TERM "$PID"
wait "$PID"; CODE=$?

fail=0
if [ "$CODE" -ne 0 ]; then echo "exit code $CODE after SIGTERM"; fail=1; fi
if ! grep -q "offscreen" "$OUT"; then echo "no offscreen notice on the console"; fail=1; fi
if ! grep -q "log file path:" "$OUT"; then echo "no 'log file path:' line on the console"; fail=1; fi
if [ ! -s "$LOG" ]; then
    echo "no log file at $LOG"; ls -R "$HOME_DIR"; fail=1
else
    bad=$(grep -v -E '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} \[(I|W|E)\] ' "$LOG" | head -3)
    if [ -n "$bad" ]; then echo "malformed log lines:"; echo "$bad"; fail=1; fi
    grep -q "Feed URL: https://" "$LOG" || { echo "no feed URL line"; fail=1; }
    # A clean start logs no errors (a root view that fails to load does).
    if grep -q " \[E\] " "$LOG"; then echo "errors logged at start-up:"; grep " \[E\] " "$LOG"; fail=1; fi
fi
if [ $fail -ne 0 ]; then echo "--- console ---"; cat "$OUT"; echo "--- log ---"; cat "$LOG" 2>/dev/null; exit 1; fi
echo "host smoke: ok"

# A DISPLAY that names no running server must not stop the program either.
OUT2="$HOME_DIR/stdout-bad-display.txt"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987 HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
    XDG_RUNTIME_DIR="$RUNTIME_DIR" "$BIN" >"$OUT2" 2>&1 &
PID=$!
for _ in $(seq 1 100); do
    grep -q "offscreen" "$OUT2" && break
    if ! kill -0 "$PID" 2>/dev/null; then echo "TAVRIX exited with an unreachable DISPLAY:"; cat "$OUT2"; exit 1; fi
    sleep 0.1
done
kill -TERM "$PID"
wait "$PID"; CODE=$?
if [ "$CODE" -ne 0 ] || ! grep -q "offscreen" "$OUT2"; then
    echo "unreachable DISPLAY: exit code $CODE"; cat "$OUT2"; exit 1
fi
echo "host smoke, unreachable display: ok"
