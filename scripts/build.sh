#!/usr/bin/env bash
# Sets up the machine, builds every deliverable for Win32 and the portable ones natively, then runs
# each demonstration program and prints its output. Console programs run as they are (Win32 ones
# under Wine, detached from terminal and display, so that a report dialog counts as No); windowed programs run for a few seconds on a virtual display and are then closed.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1
jobs=$(nproc)
status=0

for p in win32 native; do
  echo "==== $p: configure and build"
  cmake --preset "$p" >/dev/null && cmake --build --preset "$p" -j "$jobs" || exit 1
done

display=""
state="$top/build/demos-xvfb"
cleanup() {
  [ -n "$display" ] && "$top/scripts/xvfb.sh" stop "$state"
  "$top/build/win32/wine-run" --stop
}
trap cleanup EXIT
"$top/build/win32/wine-run" --start

for p in win32 native; do
  for run in "$top/build/$p/demos/"*.run; do
    [ -e "$run" ] || continue
    { read -r kind; read -r dir; read -r prog; } < "$run"
    emu=()
    [ "$p" = win32 ] && emu=("$top/build/win32/wine-run")
    echo "==== $p: $(basename "$prog") (in $dir)"
    if [ "$kind" = windowed ]; then
      if [ -z "$display" ]; then
        "$top/build/win32/wine-run" --stop
        display=$("$top/scripts/xvfb.sh" start "$state") || { echo "no virtual display"; exit 1; }
        DISPLAY=$display "$top/build/win32/wine-run" --start
      fi
      ( cd "$dir" && DISPLAY=$display timeout 5 "${emu[@]}" "$prog" )
      rc=$?
      [ "$rc" = 124 ] && { echo "(windowed: ran for 5 s, then closed)"; continue; }
    else
      # Detached from the terminal and the display: a report or message box answers No at once.
      ( cd "$dir" && env -u DISPLAY setsid -w timeout 60 "${emu[@]}" "$prog" < /dev/null | tr -d '\r' )
      rc=$?
    fi
    echo "(exit code $rc)"
  done
done
exit $status
