#!/usr/bin/env bash
# Sets up the machine, builds every deliverable for Win32 and Win64 and the portable ones natively,
# then runs each demonstration program and prints its output. Console programs run as they are
# (Windows ones under Wine, detached from terminal and display, so that a report dialog counts as
# No); windowed programs run for a few seconds on a virtual display and are then closed.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1
jobs=$(nproc)
presets=(win32 win64 native)
status=0

for p in "${presets[@]}"; do
  echo "==== $p: configure and build"
  cmake --preset "$p" >/dev/null && cmake --build --preset "$p" -j "$jobs" || exit 1
done

display=""
state="$top/build/demos-xvfb"
emu=()
cleanup() {
  [ ${#emu[@]} -gt 0 ] && "${emu[@]}" --stop
  [ -n "$display" ] && "$top/scripts/xvfb.sh" stop "$state"
}
trap cleanup EXIT

for p in "${presets[@]}"; do
  # Windows programs run under the preset's own Wine prefix and server.
  emu=()
  [ -x "$top/build/$p/wine-run" ] && emu=("$top/build/$p/wine-run")
  server_display=""
  for run in "$top/build/$p/demos/"*.run; do
    [ -e "$run" ] || continue
    { read -r kind; read -r dir; read -r prog; } < "$run"
    echo "==== $p: $(basename "$prog") (in $dir)"
    if [ "$kind" = windowed ]; then
      if [ -z "$display" ]; then
        display=$("$top/scripts/xvfb.sh" start "$state") || { echo "no virtual display"; exit 1; }
      fi
      # The server's session must know the display: start it again with it.
      if [ ${#emu[@]} -gt 0 ] && [ "$server_display" != "$display" ]; then
        "${emu[@]}" --stop
        DISPLAY=$display "${emu[@]}" --start
        server_display=$display
      fi
      ( cd "$dir" && DISPLAY=$display timeout 5 "${emu[@]}" "$prog" )
      rc=$?
      [ "$rc" = 124 ] && { echo "(windowed: ran for 5 s, then closed)"; continue; }
    else
      if [ ${#emu[@]} -gt 0 ] && [ -z "$server_display" ]; then
        "${emu[@]}" --start
        server_display=none
      fi
      # Detached from the terminal and the display: a report or message box answers No at once.
      ( cd "$dir" && env -u DISPLAY setsid -w timeout 60 "${emu[@]}" "$prog" < /dev/null | tr -d '\r' )
      rc=$?
    fi
    echo "(exit code $rc)"
  done
  [ ${#emu[@]} -gt 0 ] && "${emu[@]}" --stop
done
emu=()
exit $status
