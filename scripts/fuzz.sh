#!/usr/bin/env bash
# Long fuzzing runs (make fuzz): every target of the clang tree for
# FUZZ_SECONDS each. Inputs that only add coverage stay in the build tree; a
# crash, timeout or memory blow-up is written into fuzz/corpus/<target>/, where
# it is kept (committed) once the fault is fixed, so the regression run of
# `make test` replays it from then on.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-fuzz}
seconds=${2:-300}
targets_file="$build/fuzz_targets.txt"
if [ ! -f "$targets_file" ]; then
  echo "fuzz: no $targets_file; build the clang tree first (make fuzz)" >&2
  exit 2
fi

failed=()
while read -r name; do
  [ -n "$name" ] || continue
  corpus="fuzz/corpus/$name"
  work="$build/work/$name"
  mkdir -p "$work"
  echo "== $name: ${seconds}s"
  if ! "$build/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$corpus/" "$work" "$corpus" 2> "$build/$name.long.log"; then
    failed+=("$name")
    tail -n 40 "$build/$name.long.log"
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$build/$name.long.log" | tail -n 1
done < "$targets_file"

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: faults found by: ${failed[*]} (inputs written into fuzz/corpus/<target>/)" >&2
  exit 1
fi
echo "fuzz: nothing found"
