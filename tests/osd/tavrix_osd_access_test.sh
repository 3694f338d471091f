#!/usr/bin/env bash
# tavrix-osd on machines where the monitor is missing, not permitted or
# silent, through a hidapi stand-in:
#   tavrix_osd_access_test.sh TAVRIX_OSD STUB_LIB_DIR
set -uo pipefail

osd_tool=$1
stub_lib_dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

declare -A expected=(
  [absent]="no monitor found"
  [denied]="present but this user may not open /dev/hidraw-stub-osd (permission denied)"
  [silent]="the monitor did not answer"
)

printf '%-8s | %-4s | %s\n' "machine" "exit" "message"
for machine in absent denied silent; do
  err=$(TAVRIX_ACCESS_STUB=$machine LD_LIBRARY_PATH="$stub_lib_dir" "$osd_tool" get brightness 2>&1 >/dev/null)
  status=$?
  message=$(printf '%s\n' "$err" | grep '^tavrix-osd: ' | tail -1)
  printf '%-8s | %-4s | %s\n' "$machine" "$status" "$message"
  [ "$status" -eq 1 ] || fail "$machine: exit $status, expected 1"
  [[ "$message" == *"${expected[$machine]}"* ]] || fail "$machine: '$message' lacks '${expected[$machine]}'"
  for other in absent denied silent; do
    [ "$other" = "$machine" ] && continue
    [[ "$message" == *"${expected[$other]}"* ]] && fail "$machine: message also says '${expected[$other]}'"
  done
done

# The refusal names the rule and the one command that installs it.
err=$(TAVRIX_ACCESS_STUB=denied LD_LIBRARY_PATH="$stub_lib_dir" "$osd_tool" get brightness 2>&1 >/dev/null)
[[ "$err" == *"60-tavrix-monitor.rules"* ]] || fail "the refusal does not name the udev rule"
[[ "$err" == *"sudo install -m 644 "*"/etc/udev/rules.d/60-tavrix-monitor.rules && sudo udevadm trigger"* ]] \
  || fail "the refusal does not give the install command: $err"

echo "tavrix-osd access messages: ok"
