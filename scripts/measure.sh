#!/usr/bin/env bash
# `make measure`: whole-process figures of TAVRIX, each against a baseline
# measured in the same run (a shared machine's load falls on both), printed
# as one table at the end. Outside `make test`: it takes a few minutes.
#   scripts/measure.sh [build-dir]
# STARTUP_RUNS (5), CPU_SECONDS (20), TAPS (100) and LIST_RUNS (50) are read
# from the environment. MEASURE_CPUS (a CPU list such as 13,14) pins every
# step, TAVRIX and its floors alike, to those cores: the figures of a
# two-core machine on a larger one. A figure whose X server cannot run here
# is skipped and says why; the others are still measured.
set -uo pipefail
BUILD=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "measure: no build folder ${1:-build} (make build)" >&2; exit 1; }
STARTUP_RUNS=${STARTUP_RUNS:-5}
CPU_SECONDS=${CPU_SECONDS:-20}
TAPS=${TAPS:-100}
LIST_RUNS=${LIST_RUNS:-50}
MEASURE_CPUS=${MEASURE_CPUS:-}
PIN=()
if [ -n "$MEASURE_CPUS" ]; then
    command -v taskset >/dev/null || { echo "measure: MEASURE_CPUS needs taskset (util-linux)" >&2; exit 1; }
    PIN=(taskset -c "$MEASURE_CPUS")
fi

WORK=$(mktemp -d)
# The steps' temporary folders (homes, sockets, X server configurations)
# go in here too: gone with it, even when a step is ended mid-way.
mkdir "$WORK/tmp"
export TMPDIR="$WORK/tmp"
FIGURES="$WORK/figures"
: >"$FIGURES"
STEP=""
FAILED=0
# Each step runs in a process group of its own: ending the group ends the X
# servers, TAVRIX and simulators it started too.
cleanup() {
    if [ -n "$STEP" ]; then
        kill -TERM -- "-$STEP" 2>/dev/null
        sleep 2
        kill -KILL -- "-$STEP" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'echo "measure: interrupted" >&2; exit 130' INT TERM

# run_step NAME PROGRAM [ARG...]: shows the program's output and keeps its
# "figure: " lines; exit code 77 means the program skipped its figure.
run_step() {
    local name=$1 program=$2
    shift 2
    echo
    echo "== $name"
    if [ ! -x "$program" ]; then
        echo "$name | missing: $program is not built (make measure builds it)" >>"$FIGURES"
        FAILED=1
        return 1
    fi
    setsid "${PIN[@]}" "$program" "$@" >"$WORK/out" 2>&1 &
    STEP=$!
    wait "$STEP"
    local rc=$?
    STEP=""
    cat "$WORK/out"
    case $rc in
    0) sed -n 's/^figure: //p' "$WORK/out" >>"$FIGURES" ;;
    77) echo "$name | skipped: $(sed -n 's/.*skipped: //p' "$WORK/out" | head -1)" >>"$FIGURES" ;;
    *)
        echo "$name | failed (exit code $rc; its output is above)" >>"$FIGURES"
        FAILED=1
        ;;
    esac
    return $rc
}

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
CORES="$(nproc) cores${MEASURE_CPUS:+, measured on CPUs $MEASURE_CPUS}"
echo "measure: $CORES ($(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)), load average $LOAD_START"

run_step "start-up" "$BUILD/bench/startup_bench" --runs "$STARTUP_RUNS"
run_step "CPU" "$BUILD/bench/idle_cpu" --seconds "$CPU_SECONDS"
run_step "touch to X event" "$BUILD/bench/touch_latency" --taps "$TAPS"
run_step "display list" "$BUILD/bench/display_list_vs_xrandr" --runs "$LIST_RUNS"

echo
echo "== figures ($CORES; load average at the start $LOAD_START, at the end $(cut -d' ' -f1-3 /proc/loadavg))"
{
    echo "figure|measured|baseline|ratio"
    cat "$FIGURES"
} | awk -F ' *[|] *' '{ for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n[NR] = NF }
    END { for (r = 1; r <= NR; ++r) { line = ""; for (i = 1; i <= n[r]; ++i) line = line sprintf("%-*s   ", w[i], cell[r, i]); sub(/ +$/, "", line); print line } }'
exit $FAILED
