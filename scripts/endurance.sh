#!/usr/bin/env bash
# Long runs of TAVRIX against the monitor simulator, offscreen on the sim
# platform, each in a throwaway home:
#   cycles    unplug and plug the monitor CYCLES times (default 1000): every
#             cycle must reconnect, and open files, threads and resident
#             memory must not grow once the program is warm;
#   cycles-x11  the same with the X11 backend, on an Xvfb of its own (every
#             replug then reads the display list from the X server);
#   x-gone    X_GONE_ROUNDS times (default 20) for each backend: the X server
#             ends under TAVRIX, which must end by itself with exit code 1;
#   kills     start TAVRIX KILLS times (default 100) in one home and kill -9
#             it while it saves preferences or writes its log: the
#             preferences must load with every key, the log must stay readable;
#   gestures  seeded random gestures for DURATION seconds (default 3600):
#             TAVRIX stays alive and never leaves the left button pressed.
# Not part of `make test`: with the defaults it takes about two hours.
#
#   scripts/endurance.sh [BUILD]
#   CYCLES=N KILLS=N DURATION=S SEED=N X_GONE_ROUNDS=N KEEP=1
#   RUNS="cycles cycles-x11 kills gestures x-gone"
#
# Exit status 0 when every check passed, 1 when one failed. The folder with
# the consoles and logs is kept when a check fails (or with KEEP=1).
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN="$BUILD/TAVRIX.app/Contents/MacOS"
SIM="$BIN/monitor-sim"
SIM_LIB="$BUILD/monitor-sim/lib"
HELPER="$ROOT/scripts/endurance.py"
for f in "$BIN/TAVRIX" "$SIM" "$SIM_LIB/libhidapi-hidraw.so.0"; do
    [ -e "$f" ] || { echo "endurance: $f is missing; run 'make endurance'" >&2; exit 1; }
done

CYCLES=${CYCLES:-1000}
KILLS=${KILLS:-100}
DURATION=${DURATION:-3600}
SEED=${SEED:-$(($(date +%s) % 100000))}
RUNS=${RUNS:-cycles cycles-x11 kills gestures x-gone}
X_GONE_ROUNDS=${X_GONE_ROUNDS:-20}
# The figures are compared from this cycle on: the first cycles still fill
# caches (QML components, fonts, the allocator's pools).
WARMUP=${WARMUP:-50}
# Resident memory TAVRIX may gain between the warm-up cycle and the last one.
# RSS alone is a coarse gauge: glibc keeps freed pages in its arenas, so it
# wanders by some tens of kilobytes between two quiet moments without any
# leak. 2 MiB over the 950 compared cycles of a default run stays clear of
# that and still flags a leak of about 2 KiB per reconnect.
RSS_TOLERANCE_KB=${RSS_TOLERANCE_KB:-2048}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavrix-endurance.XXXXXX")
chmod 700 "$WORK"
SIM_PID=""
APP_PID=""
XVFB_PID=""
FAILED=0

finish() {
    trap - EXIT INT TERM
    stop_app 2>/dev/null || true
    stop_sim 2>/dev/null || true
    stop_xvfb 2>/dev/null || true
    if [ "$FAILED" = 1 ] || [ "${KEEP:-0}" = 1 ]; then
        echo "endurance: consoles and logs kept in $WORK"
    else
        rm -rf "$WORK"
    fi
}
trap finish EXIT
trap 'FAILED=1; exit 1' INT TERM

fail() {
    FAILED=1
    echo "FAIL: $*" >&2
    exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for SECONDS COMMAND...: polls every 20 ms; false on timeout.
wait_for() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# A private home per run; the socket turns commands into input, so it lives
# in a folder only this user can enter.
use_home() {
    local home=$1
    mkdir -p "$home/run"
    chmod 700 "$home" "$home/run"
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/run"
    export TAVRIX_MONITOR_SIM="$home/run/monitor.sock"
}
export QT_QPA_PLATFORM=offscreen TAVRIX_PLATFORM=sim LANG=C.UTF-8 LANGUAGE=en
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS TAVRIX_SIM_FIXTURE

start_sim() {  # LOG
    rm -f "$TAVRIX_MONITOR_SIM"
    "$SIM" serve --socket "$TAVRIX_MONITOR_SIM" >>"$1" 2>&1 &
    SIM_PID=$!
    wait_for 5 test -S "$TAVRIX_MONITOR_SIM" || fail "the monitor simulator did not start (see $1)"
}

stop_sim() {
    [ -n "$SIM_PID" ] || return 0
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=""
    rm -f "$TAVRIX_MONITOR_SIM"
}

start_app() {  # CONSOLE
    LD_LIBRARY_PATH="$SIM_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$BIN/TAVRIX" >>"$1" 2>&1 &
    APP_PID=$!
}

# Ends TAVRIX the way a logout does (SIGTERM) and waits for it.
stop_app() {
    [ -n "$APP_PID" ] || return 0
    kill -TERM "$APP_PID" 2>/dev/null || true
    if ! wait_for 15 gone "$APP_PID"; then
        kill -KILL "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
        APP_PID=""
        fail "TAVRIX did not end within 15 s of SIGTERM"
    fi
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
}

# A child that has ended stays a zombie until waited for: kill -0 still works on it.
alive() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
gone() { ! alive "$1"; }

sim_field() {  # NAME: one number or boolean from `monitor-sim status`
    "$SIM" status | tr -d ' \n' | sed -nE "s/.*\"$1\":([a-z0-9]+).*/\1/p"
}
touch_handles() { sim_field touchHandles; }
osd_handles() { sim_field osdHandles; }
connected() { [ "$(touch_handles)" -ge 1 ] && [ "$(osd_handles)" -ge 1 ]; }

# Handles the simulator saw closed: a client that held one went away.
closed_handles() { grep -c 'went away; its handle is released' "$1" || true; }
closed_at_least() { [ "$(closed_handles "$1")" -ge "$2" ]; }

# FDS THREADS RSS_KB of a process: the smallest of five readings 0.2 s apart,
# so that a file or thread open for a moment (a preference save, a pooled
# worker) does not count as growth, while anything that stays does.
sample() {
    local pid=$1 fds threads rss best_fds=1000000 best_threads=1000000 best_rss=100000000
    for _ in 1 2 3 4 5; do
        fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
        threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
        [ "$fds" -lt "$best_fds" ] && best_fds=$fds
        [ "$threads" -lt "$best_threads" ] && best_threads=$threads
        [ "$rss" -lt "$best_rss" ] && best_rss=$rss
        sleep 0.2
    done
    echo "$best_fds $best_threads $best_rss"
}

# An Xvfb of the run's own (it picks a free display number); DISPLAY names it.
start_xvfb() {
    command -v Xvfb >/dev/null || fail "Xvfb is needed for the X11 runs"
    local number="$WORK/xvfb-display"
    : >"$number"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_for 10 test -s "$number" || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$number")"
}

stop_xvfb() {
    [ -n "$XVFB_PID" ] || return 0
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    unset DISPLAY
}

# ---------------------------------------------------------------- 1. unplug/plug cycles

run_cycles() {  # PLATFORM: sim or x11
    local platform=$1 dir="$WORK/cycles-$1"
    mkdir -p "$dir"
    use_home "$dir/home"
    local simlog="$dir/monitor-sim.log" console="$dir/TAVRIX.log"
    local warm=$((WARMUP < CYCLES ? WARMUP : CYCLES))
    echo "== unplug/plug on the $platform backend: $CYCLES cycles, figures compared from cycle $warm"
    [ "$platform" = sim ] || start_xvfb
    export TAVRIX_PLATFORM=$platform
    start_sim "$simlog"
    start_app "$console"
    wait_for 30 connected || fail "TAVRIX did not open the monitor within 30 s of starting"

    local c closed t0 t1 ms total=0 worst=0 warm_fig="" end_fig started ef et er
    started=$(now_ms)
    for ((c = 1; c <= CYCLES; c++)); do
        closed=$(closed_handles "$simlog")
        "$SIM" unplug >/dev/null
        wait_for 10 closed_at_least "$simlog" $((closed + 2)) \
            || fail "cycle $c: TAVRIX did not close both handles within 10 s of the unplug"
        "$SIM" plug >/dev/null
        t0=$(now_ms)
        wait_for 15 connected || fail "cycle $c: TAVRIX did not reconnect within 15 s of the plug"
        t1=$(now_ms)
        if [ "$(touch_handles)" -ne 1 ] || [ "$(osd_handles)" -ne 1 ]; then
            fail "cycle $c: more than one handle open per interface: $("$SIM" status | tr -d ' \n')"
        fi
        alive "$APP_PID" || fail "cycle $c: TAVRIX has ended"
        ms=$((t1 - t0))
        total=$((total + ms))
        [ "$ms" -gt "$worst" ] && worst=$ms
        if [ "$c" -eq "$warm" ]; then
            sleep 1
            warm_fig=$(sample "$APP_PID")
        fi
        if ((c % 100 == 0)); then
            read -r ef et er <<<"$(sample "$APP_PID")"
            echo "   cycle $c: reconnected in $ms ms; files $ef, threads $et, VmRSS $er kB"
        fi
    done
    sleep 1
    end_fig=$(sample "$APP_PID")

    local wf wt wr
    read -r wf wt wr <<<"$warm_fig"
    read -r ef et er <<<"$end_fig"
    echo "   cycles: $CYCLES, every one reconnected; reconnect after plug: mean $((total / CYCLES)) ms, longest $worst ms"
    echo "   open files: $wf at cycle $warm, $ef at the end"
    echo "   threads:    $wt at cycle $warm, $et at the end"
    echo "   VmRSS:      $wr kB at cycle $warm, $er kB at the end ($((er - wr)) kB, $(((er - wr) * 1024 / (CYCLES - warm > 0 ? CYCLES - warm : 1))) bytes a cycle; tolerance $RSS_TOLERANCE_KB kB)"
    echo "   run time:   $((($(now_ms) - started) / 1000)) s"
    stop_app
    stop_sim
    stop_xvfb
    export TAVRIX_PLATFORM=sim
    [ "$ef" -le "$wf" ] || fail "open files grew from $wf to $ef"
    [ "$et" -le "$wt" ] || fail "threads grew from $wt to $et"
    [ $((er - wr)) -le "$RSS_TOLERANCE_KB" ] || fail "resident memory grew by $((er - wr)) kB"
    echo "   PASS"
}

# ---------------------------------------------------------------- 2. kill -9 during writes

syncs_done() { cat "$1"/log_*.log | grep -c '设置同步完成' || true; }
more_syncs() { [ "$(syncs_done "$1")" -gt "$2" ]; }

run_kills() {
    local dir="$WORK/kills"
    mkdir -p "$dir"
    use_home "$dir/home"
    local simlog="$dir/monitor-sim.log" console="$dir/TAVRIX.log"
    local prefs="$XDG_CONFIG_HOME/Tavrix/TAVRIX/preferences.json" logdir="$HOME/Documents/Tavrix/Log"
    local state="${TAVRIX_MONITOR_SIM%.sock}.osd.json"
    echo "== kill -9 during writes: $KILLS kills, seed $SEED"

    # A first start that ends normally writes the preferences the kills then
    # put at risk; two settings the user would have chosen in the window are
    # added, which start-up never writes again.
    start_sim "$simlog"
    start_app "$console"
    wait_for 30 grep -q '设置同步完成' "$logdir/log_0.log" 2>/dev/null \
        || fail "the first start did not finish its settings sync within 30 s"
    "$SIM" osd >"$state.first"
    stop_app
    stop_sim
    mv "$state.first" "$state"
    python3 - "$prefs" <<'PY'
import json, os, sys
path = sys.argv[1]
with open(path) as f:
    prefs = json.load(f)
prefs.update({"exit_action": 1, "localLang": "en"})
with open(path + ".seed", "w") as f:
    json.dump(prefs, f, indent=4)
os.replace(path + ".seed", path)
PY
    local starts
    starts=$(python3 "$HELPER" check-log "$logdir" 0 1 | sed -nE 's/.*starts=([0-9]+).*/\1/p') \
        || fail "the log after the first start"

    local k mode at out phase before_n=0 during_n=0 after_n=0 leftovers=0 rc fig grew
    for ((k = 1; k <= KILLS; k++)); do
        # New monitor settings each start, so that its settings sync writes
        # values that differ from the stored ones.
        python3 "$HELPER" vary-osd "$SEED" "$k" "$state" "$dir/expect.json" >/dev/null
        start_sim "$simlog"
        cp "$prefs" "$dir/before.json"
        echo "---- start $k" >>"$console"
        start_app "$console"
        # One start in three is killed at any moment of its first seven
        # seconds, the others inside the burst of preference saves of its
        # settings sync.
        mode=save
        ((k % 3 == 0)) && mode=any
        at=$(python3 "$HELPER" kill-during-writes "$APP_PID" "$prefs" "$mode" "$SEED" "$k") \
            || { echo "$at"; fail "start $k: $at"; }
        rc=0
        # (bash would report the killed job on stderr)
        wait "$APP_PID" 2>/dev/null || rc=$?
        APP_PID=""
        [ "$rc" -eq 137 ] || fail "start $k: TAVRIX ended with status $rc, not by the kill"
        out=$(python3 "$HELPER" check-prefs "$dir/before.json" "$prefs" "$dir/expect.json") \
            || fail "start $k (killed $at): $out"
        phase=$(sed -nE 's/.*phase=([a-z]+).*/\1/p' <<<"$out")
        case $phase in
            before) before_n=$((before_n + 1)) ;;
            during) during_n=$((during_n + 1)) ;;
            after) after_n=$((after_n + 1)) ;;
        esac
        [ "$(sed -nE 's/.*leftovers=([0-9]+).*/\1/p' <<<"$out")" -gt 0 ] && leftovers=$((leftovers + 1))
        # A kill in the save burst comes seconds after the start was logged.
        grew=0
        [ "$mode" = save ] && grew=1
        fig=$(python3 "$HELPER" check-log "$logdir" "$starts" "$grew") || fail "start $k (killed $at): $fig"
        starts=$(sed -nE 's/.*starts=([0-9]+).*/\1/p' <<<"$fig")
        if [ "$mode" = save ]; then
            # The program read back what the killed start before it left.
            python3 "$HELPER" check-loaded "$logdir" "$dir/before.json" >/dev/null \
                || fail "start $k: $(python3 "$HELPER" check-loaded "$logdir" "$dir/before.json")"
        fi
        stop_sim
        echo "start $k: killed $at ($mode), $out, log $fig" >>"$dir/kills.txt"
        ((k % 10 == 0)) && echo "   start $k: killed $at, $out"
    done

    # One more start, left to finish: it must load what the last kill left.
    cp "$prefs" "$dir/before.json"
    start_sim "$simlog"
    start_app "$console"
    local syncs
    syncs=$(syncs_done "$logdir")
    wait_for 30 more_syncs "$logdir" "$syncs" || fail "the last start did not finish its settings sync within 30 s"
    python3 "$HELPER" check-loaded "$logdir" "$dir/before.json" >/dev/null \
        || fail "the last start: $(python3 "$HELPER" check-loaded "$logdir" "$dir/before.json")"
    stop_app
    stop_sim
    fig=$(python3 "$HELPER" check-log "$logdir" "$starts" 1) || fail "the last start: $fig"
    echo "   kills: $KILLS ($before_n before the settings saves, $during_n during them, $after_n after)"
    echo "   preferences: valid JSON with every earlier key after every kill; $leftovers kills left a temporary save file behind"
    echo "   log: $fig, readable after every kill"
    echo "   PASS"
}

# ---------------------------------------------------------------- 3. random gestures

run_gestures() {
    local dir="$WORK/gestures"
    mkdir -p "$dir"
    use_home "$dir/home"
    local simlog="$dir/monitor-sim.log" console="$dir/TAVRIX.log"
    echo "== random gestures: seed $SEED, $DURATION s"
    local summary
    summary=$(python3 "$HELPER" gestures "$SEED" "$DURATION" "$dir/parts")
    echo "   $summary"
    start_sim "$simlog"
    start_app "$console"
    wait_for 30 connected || fail "TAVRIX did not open the monitor within 30 s of starting"
    sleep 2
    local first_fig started part n=0 presses
    first_fig=$(sample "$APP_PID")
    started=$(now_ms)
    for part in "$dir"/parts/part-*.txt; do
        n=$((n + 1))
        "$SIM" play "$part" || fail "monitor-sim could not play $part"
        alive "$APP_PID" || fail "TAVRIX ended during part $n ($part)"
        # The part ends with every finger lifted: the button must be up.
        sleep 0.5
        presses=$(grep -aF ' 🖱️ 鼠标' "$console" | python3 "$HELPER" presses -) \
            || fail "after part $n: $presses"
        ((n % 10 == 0)) && echo "   part $n: $(($(now_ms) - started)) ms, $presses"
    done
    local played=$(($(now_ms) - started))
    # Still answering: one more tap must come out as a click.
    local clicks
    clicks=$(grep -acF ' 🖱️ 点击 ' "$console" || true)
    "$SIM" play "$ROOT/tools/monitor-sim/gestures/tap.txt"
    wait_for 5 test_more_clicks "$console" "$clicks" || fail "TAVRIX did not click for a tap after the run"
    presses=$(grep -aF ' 🖱️ 鼠标' "$console" | python3 "$HELPER" presses -) || fail "at the end: $presses"
    [ "$(touch_handles)" -eq 1 ] || fail "the touch interface is no longer open"
    local end_fig
    end_fig=$(sample "$APP_PID")
    echo "   played $((played / 1000)) s of gestures in $n parts; TAVRIX alive and answering a tap at the end"
    echo "   left button: $presses"
    count() { grep -acE "$1" "$console" || true; }
    echo "   clicks $(count ' 🖱️ 点击 '), double clicks $(count ' 🖱️ 双击 '), right clicks $(count ' 🖱️ 右键点击 '), two-finger scroll steps $(count '执行双指.*手势'), zoom steps $(count '✨ 双指(放大|缩小)'), three-finger swipes $(count '三指向.*轻扫')"
    echo "   VmRSS: $(cut -d' ' -f3 <<<"$first_fig") kB before, $(cut -d' ' -f3 <<<"$end_fig") kB after (not checked: the sim platform keeps every event it is sent)"
    stop_app
    stop_sim
    echo "   PASS"
}
# ---------------------------------------------------------------- 4. the X server ending under it

run_x_gone() {
    echo "== X server gone: $X_GONE_ROUNDS rounds on each backend"
    (unset QT_QPA_PLATFORM TAVRIX_PLATFORM
     ROUNDS=$X_GONE_ROUNDS bash "$ROOT/tests/host/x_server_gone_test.sh" "$BIN/TAVRIX") >"$WORK/x-gone.log" 2>&1 \
        || { tail -40 "$WORK/x-gone.log"; fail "TAVRIX did not end cleanly every time its X server ended"; }
    tail -1 "$WORK/x-gone.log" | sed 's/^/   /'
    echo "   PASS"
}

test_more_clicks() { [ "$(grep -acF ' 🖱️ 点击 ' "$1")" -gt "$2" ]; }

echo "endurance: $(nproc) cores, $(date -u +%Y-%m-%dT%H:%M:%SZ), seed $SEED, in $WORK"
for run in $RUNS; do
    case $run in
        cycles) run_cycles sim ;;
        cycles-x11) run_cycles x11 ;;
        kills) run_kills ;;
        gestures) run_gestures ;;
        x-gone) run_x_gone ;;
        *) fail "unknown run \"$run\" (cycles, cycles-x11, kills, gestures, x-gone)" ;;
    esac
done
echo "endurance: every check passed"
