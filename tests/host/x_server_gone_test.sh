#!/usr/bin/env bash
# A logout as TAVRIX meets it: the X server it shows its window on ends under
# it. For each platform backend (sim: only Qt holds X connections; x11: the
# plugin's threads hold theirs too), several times: TAVRIX must end by itself
# within a few seconds with exit code 1 (the X server went away), never by a
# signal, and say so in its log when it noticed first.
set -uo pipefail
BIN=$1
ROUNDS=${ROUNDS:-4}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
WORK=$(mktemp -d)
XVFB_PID=
TAVRIX_PID=
cleanup() {
    [ -n "$TAVRIX_PID" ] && kill -KILL "$TAVRIX_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill -KILL "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail=0
for platform in sim x11; do
    for round in $(seq 1 "$ROUNDS"); do
        home="$WORK/$platform-$round"
        mkdir -p "$home/run" && chmod 700 "$home/run"
        # Xvfb picks a free display number and writes it to fd 3.
        exec 3>"$WORK/display"
        Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        exec 3>&-
        for _ in $(seq 1 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
        display=":$(head -1 "$WORK/display")"
        : >"$WORK/display"

        env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software \
            TAVRIX_PLATFORM=$platform HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" \
            XDG_DOCUMENTS_DIR="$home/Documents" "$BIN" >"$home/console.txt" 2>&1 &
        TAVRIX_PID=$!
        log="$home/Documents/Tavrix/Log/log_0.log"
        for _ in $(seq 1 300); do
            [ -s "$log" ] && grep -q "Feed URL: " "$log" && break
            kill -0 "$TAVRIX_PID" 2>/dev/null || break
            sleep 0.1
        done
        # A moment more, so that the round ends the program at different
        # points of its start-up work.
        sleep "0.$((round * 2))"

        kill -KILL "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=
        code=
        for _ in $(seq 1 200); do
            if ! kill -0 "$TAVRIX_PID" 2>/dev/null; then wait "$TAVRIX_PID"; code=$?; break; fi
            sleep 0.1
        done
        if [ -z "$code" ]; then
            echo "$platform round $round: still running 20 s after its X server ended"; fail=1
        elif [ "$code" -ne 1 ]; then
            echo "$platform round $round: exit code $code (above 128: killed by signal $((code - 128)))"; fail=1
        fi
        if [ -z "$code" ] || [ "$code" -ne 1 ]; then
            echo "--- console ---"; tail -30 "$home/console.txt"
        fi
        kill -KILL "$TAVRIX_PID" 2>/dev/null; wait "$TAVRIX_PID" 2>/dev/null; TAVRIX_PID=
    done
done
[ $fail -eq 0 ] || exit 1
echo "X server gone: ok ($ROUNDS rounds on each of sim and x11)"
