#!/usr/bin/env bash
# A logout as TAVRIX meets it: the X server ends under it. For each pairing of
# backend and window, several times: the sim backend with the window on the
# server (only Qt holds X connections, and Qt exits by itself), the x11
# backend with it (the plugin's threads hold connections too), and the x11
# backend with an offscreen window (only the plugin notices: TAVRIX's own
# handler ends the event loop). TAVRIX must end by itself within a few
# seconds with exit code 1 (the X server went away), never by a signal.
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
for pairing in sim:xcb x11:xcb x11:offscreen; do
    platform=${pairing%:*} qpa=${pairing#*:}
    for round in $(seq 1 "$ROUNDS"); do
        home="$WORK/$platform-$qpa-$round"
        mkdir -p "$home/run" && chmod 700 "$home/run"
        # Xvfb picks a free display number and writes it to fd 3.
        exec 3>"$WORK/display"
        Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        exec 3>&-
        for _ in $(seq 1 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
        display=":$(head -1 "$WORK/display")"
        : >"$WORK/display"

        env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=$qpa QT_QUICK_BACKEND=software \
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
            echo "$pairing round $round: still running 20 s after its X server ended"; fail=1
        elif [ "$code" -ne 1 ]; then
            echo "$pairing round $round: exit code $code (above 128: killed by signal $((code - 128)))"; fail=1
        fi
        if [ -z "$code" ] || [ "$code" -ne 1 ]; then
            echo "--- console ---"; tail -30 "$home/console.txt"
        fi
        kill -KILL "$TAVRIX_PID" 2>/dev/null; wait "$TAVRIX_PID" 2>/dev/null; TAVRIX_PID=
    done
done
[ $fail -eq 0 ] || exit 1
echo "X server gone: ok ($ROUNDS rounds each: sim with its window on X, x11 with it, x11 offscreen)"
