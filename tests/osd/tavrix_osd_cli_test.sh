#!/usr/bin/env bash
# tavrix-osd against the monitor simulator, from the shell:
#   tavrix_osd_cli_test.sh TAVRIX_OSD MONITOR_SIM SIM_LIB_DIR
set -uo pipefail

osd_tool=$1
sim=$2
sim_lib_dir=$3

work=$(mktemp -d)
daemon_pid=""
cleanup() {
  if [ -n "$daemon_pid" ]; then
    kill "$daemon_pid" 2>/dev/null
    wait "$daemon_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

export TAVRIX_MONITOR_SIM="$work/sim.sock"
"$sim" serve --socket "$TAVRIX_MONITOR_SIM" --state "$work/sim.osd.json" >"$work/daemon.out" 2>"$work/daemon.err" &
daemon_pid=$!
for _ in $(seq 100); do
  grep -q "serving on" "$work/daemon.out" 2>/dev/null && break
  kill -0 "$daemon_pid" 2>/dev/null || fail "the simulator did not start: $(cat "$work/daemon.err")"
  sleep 0.1
done
grep -q "serving on" "$work/daemon.out" || fail "the simulator did not come up"

# Runs the tool against the simulator; sets $out and $status.
run_osd() {
  out=$(LD_LIBRARY_PATH="$sim_lib_dir" "$osd_tool" "$@" 2>"$work/osd.err")
  status=$?
}

run_osd set brightness 40
[ "$status" -eq 0 ] || fail "set brightness 40 exited $status: $(cat "$work/osd.err")"
[ "$out" = "40" ] || fail "set brightness 40 printed '$out'"

run_osd get brightness
[ "$status" -eq 0 ] || fail "get brightness exited $status: $(cat "$work/osd.err")"
[ "$out" = "40" ] || fail "get brightness printed '$out'"

run_osd set sceneMode movie
[ "$status" -eq 0 ] && [ "$out" = "movie" ] || fail "set sceneMode movie: $status '$out'"

# Bad lines are refused before anything reaches the monitor.
writes_before=$("$sim" writes | wc -l)
for bad in "set brightness 400" "set brightness x" "set hdrMode auto_" "get gravitySensor" "set isMuted maybe" "get"; do
  run_osd $bad
  [ "$status" -eq 2 ] || fail "'$bad' exited $status, expected 2"
done
[ "$("$sim" writes | wc -l)" -eq "$writes_before" ] || fail "a refused command reached the monitor"

# No monitor: exit 1.
"$sim" unplug >/dev/null || fail "unplug failed"
run_osd get brightness
[ "$status" -eq 1 ] || fail "get without a monitor exited $status, expected 1"

echo "tavrix-osd against the simulator: ok"
