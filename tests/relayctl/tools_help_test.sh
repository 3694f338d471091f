#!/usr/bin/env bash
# The tools explain themselves: --help texts, `relayctl methods`, and the
# exit codes of relayctl for a setter answering false and for non-finite
# numbers, and one exit code for a usage error across all of them.
#   tools_help_test.sh RELAYCTL TAVRIX_OSD TAVRIX DISPLAYPLACER
set -uo pipefail

relayctl=$1
osd_tool=$2
tavrix=$3
displayplacer=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
export TAVRIX_PLATFORM=sim QT_QPA_PLATFORM=offscreen

# --- relayctl --help
help=$("$relayctl" --help) || fail "relayctl --help exited $?"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"; do
  grep -q "^$section\$" <<<"$help" || fail "relayctl --help has no $section section"
done
grep -q "relayctl methods" <<<"$help" || fail "relayctl --help does not mention 'methods'"

# --- relayctl methods: the whole table, argument keys with their types
methods=$("$relayctl" methods) || fail "relayctl methods exited $?"
# The 47 methods of the application's channel plus the four of the kernel touchscreen.
[ "$(wc -l <<<"$methods")" -eq 51 ] || fail "relayctl methods lists $(wc -l <<<"$methods") methods, expected 51"
[ "$(cut -d' ' -f1 <<<"$methods" | sort -u | wc -l)" -eq 51 ] || fail "a method is listed twice"
for method in disableKernelTouchscreen enableKernelTouchscreen "mapKernelTouchscreenToDisplay displayId:displayId" \
  unmapKernelTouchscreen; do
  grep -qx "$method" <<<"$methods" || fail "'$method' is not listed"
done
grep -qx "click x:number y:number" <<<"$methods" || fail "click is not listed with its arguments"
grep -qx "setDisplayResolution displayId:displayId width:integer height:integer \[refreshRate:number\]" \
  <<<"$methods" || fail "setDisplayResolution is not listed with its arguments"
grep -qx "setDisplayResolutionOptimized displayId:displayId width:integer height:integer \[refreshRate:number\] \[preferHiDPI:boolean\]" \
  <<<"$methods" || fail "setDisplayResolutionOptimized is not listed with its optional arguments"
grep -qx "simulateKeyPress keyCode:keyCode modifiers:string list" <<<"$methods" || fail "simulateKeyPress arguments"
grep -qx "getDisplayInfo" <<<"$methods" || fail "getDisplayInfo is not listed without arguments"
# Every listed method is one the plugin answers (argument-free ones are called).
for method in $(grep -v ' ' <<<"$methods" | grep '^get'); do
  "$relayctl" "$method" >/dev/null 2>&1
  [ $? -ne 2 ] || fail "the listed method $method is not implemented"
done

# --- exit codes
"$relayctl" setDisplayResolution '{"displayId": 1, "width": 123, "height": 45}' >/dev/null 2>&1
status=$?
[ "$status" -eq 1 ] || fail "a setter answering false exited $status, expected 1"
err=$("$relayctl" setDisplayResolution '{"displayId": 1, "width": 123, "height": 45}' 2>&1 >/dev/null)
grep -q "answered false" <<<"$err" || fail "a setter answering false does not say so: $err"

for args in '{"x": NaN, "y": 1.0}' '{"x": 1.0, "y": Infinity}' '{"x": -Infinity, "y": 1.0}' '{"x": 1e999, "y": 1.0}'; do
  err=$("$relayctl" moveMouse "$args" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 2 ] || fail "moveMouse $args exited $status, expected 2"
  grep -q "NaN or infinite number; nothing was sent" <<<"$err" || fail "moveMouse $args: $err"
  # The plugin was never loaded, so it wrote nothing.
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "moveMouse $args reached the plugin: $err"
done
"$relayctl" moveMouse '{"x": 1.0, "y": 2.0}' >/dev/null 2>&1 || fail "a finite moveMouse failed"

# --- tavrix-osd --help
help=$("$osd_tool" --help) || fail "tavrix-osd --help exited $?"
for section in NAME SYNOPSIS DESCRIPTION SETTINGS "EXIT STATUS"; do
  grep -q "^$section\$" <<<"$help" || fail "tavrix-osd --help has no $section section"
done
for setting in brightness contrast sharpness blueLightFilter colorMode redLevel greenLevel blueLevel \
               sceneMode dcrMode hdrMode aspectRatio volume isMuted; do
  grep -qE "^    $setting +(a whole number in|a number in|one of:|true or false)" <<<"$help" \
    || fail "tavrix-osd --help does not list $setting with its values"
done
grep -q "snaps to 0, 25, 50, 75 or 100" <<<"$help" || fail "tavrix-osd --help does not say how low blue light snaps"
grep -q "60-tavrix-monitor.rules" <<<"$help" || fail "tavrix-osd --help does not name the udev rule"

# --- TAVRIX --help / --version answer without starting anything
help=$(timeout 10 "$tavrix" --help) || fail "TAVRIX --help exited $?"
for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES; do
  grep -q "^$section\$" <<<"$help" || fail "TAVRIX --help has no $section section"
done
grep -q "60-tavrix-monitor.rules" <<<"$help" || fail "TAVRIX --help does not name the udev rule"
version=$(timeout 10 "$tavrix" --version) || fail "TAVRIX --version exited $?"
[[ "$version" =~ ^TAVRIX\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "TAVRIX --version printed '$version'"

# --- a usage error: exit 2 and the usage on stderr, from every program
usage_errors=(
  "$relayctl --bogus 1 getDisplayInfo"
  "$relayctl"
  "$osd_tool frobnicate"
  "$displayplacer"
  "$displayplacer nonsense"
  "$tavrix --bogus"
  "$tavrix somefile.txt"
  "$tavrix -platform"
)
for command in "${usage_errors[@]}"; do
  err=$(timeout 10 $command 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 2 ] || fail "'$command' exited $status, expected 2 (usage error)"
  grep -qi "usage\|SYNOPSIS" <<<"$err" || fail "'$command' did not show the usage: $err"
done

echo "tools explain themselves: ok"
