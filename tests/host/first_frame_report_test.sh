#!/usr/bin/env bash
# With TAVRIX_REPORT_FIRST_FRAME set, TAVRIX (offscreen, fresh home) prints
# "first frame at <seconds> s (monotonic)" once, and that time lies between
# its start and the moment the line was read, on the monotonic clock.
set -uo pipefail
BIN=$1
HOME_DIR=$(mktemp -d)
PID=""
trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; rm -rf "$HOME_DIR"' EXIT
OUT="$HOME_DIR/stdout.txt"
monotonic() { python3 -c 'import time; print("%.9f" % time.monotonic())'; }

BEFORE=$(monotonic)
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen TAVRIX_REPORT_FIRST_FRAME=1 HOME="$HOME_DIR" \
    XDG_CONFIG_HOME="$HOME_DIR/.config" XDG_RUNTIME_DIR="$HOME_DIR" "$BIN" >"$OUT" 2>&1 &
PID=$!
for _ in $(seq 1 300); do
    grep -q "^first frame at " "$OUT" && break
    if ! kill -0 "$PID" 2>/dev/null; then echo "TAVRIX exited early:"; cat "$OUT"; exit 1; fi
    sleep 0.1
done
AFTER=$(monotonic)

kill -TERM "$PID"
wait "$PID"; CODE=$?
lines=$(grep -c "^first frame at " "$OUT")
if [ "$lines" -ne 1 ]; then echo "$lines first-frame lines, expected 1"; cat "$OUT"; exit 1; fi
line=$(grep "^first frame at " "$OUT")
if ! [[ "$line" =~ ^first\ frame\ at\ ([0-9]+\.[0-9]{9})\ s\ \(monotonic\)$ ]]; then
    echo "malformed line: $line"; exit 1
fi
AT=${BASH_REMATCH[1]}
if ! python3 -c "import sys; sys.exit(0 if $BEFORE < $AT < $AFTER else 1)"; then
    echo "first frame at $AT, outside the run ($BEFORE .. $AFTER)"; exit 1
fi
if [ "$CODE" -ne 0 ]; then echo "exit code $CODE after SIGTERM"; exit 1; fi
echo "first frame report: ok ($(python3 -c "print('%.0f ms after the launch' % (($AT - $BEFORE) * 1000))"))"
