#!/usr/bin/env bash
# Sets up the machine, builds every deliverable for Win32 and Win64 and the portable ones natively,
# then runs each demonstration program and prints its output. Console programs run as they are
# (Windows ones under Wine, detached from terminal and display, so that a report dialog counts as No); windowed
# programs run for a few seconds on a virtual display, must show a window there, and are then
# closed. Exits non-zero when a build fails or a program ends other than expected; an expected
# end other than exit code 0 (the memory manager's leak trap) is labelled so, with its report.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1
jobs=$(nproc)
presets=(win32 win64 native)
failed=()

for p in "${presets[@]}"; do
  echo "==== $p: configure and build"
  cmake --preset "$p" >/dev/null && cmake --build --preset "$p" -j "$jobs" ||
    { echo "FAILED: $p: build"; exit 1; }
done

display=""
state="$top/build/demos-xvfb"
emu=()
session=""  # the running Wine session: "" none, "console" without display, "windowed" with it
cleanup() {
  [ -n "$session" ] && "${emu[@]}" --stop
  [ -n "$display" ] && "$top/scripts/xvfb.sh" stop "$state"
}
trap cleanup EXIT

# A Wine session keeps the display it started with: a program that ran without one leaves a
# desktop behind on which later windows never show. So each windowed program gets a new session
# started on the virtual display, and console programs one started without it.
wine_session() {
  [ ${#emu[@]} -gt 0 ] || return 0
  if [ "$1" = windowed ] || [ "$session" != "$1" ]; then
    [ -n "$session" ] && "${emu[@]}" --stop
    if [ "$1" = windowed ]; then DISPLAY=$display "${emu[@]}" --start; else env -u DISPLAY "${emu[@]}" --start; fi
    session=$1
  fi
}

# Visible top-level windows on the virtual display (it shows nothing else).
windows_shown() {
  DISPLAY=$display xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l
}

for p in "${presets[@]}"; do
  emu=()
  [ -x "$top/build/$p/wine-run" ] && emu=("$top/build/$p/wine-run")
  for run in "$top/build/$p/demos/"*.run; do
    [ -e "$run" ] || continue
    { read -r kind; read -r dir; read -r prog; read -r end report; } < "$run"
    name="$p: $(basename "$prog")"
    echo "==== $name (in $dir)"
    if [ "$kind" = windowed ]; then
      if [ -z "$display" ]; then
        display=$("$top/scripts/xvfb.sh" start "$state") || { echo "FAILED: no virtual display"; exit 1; }
      fi
      wine_session windowed
      ( cd "$dir" && DISPLAY=$display exec timeout 6 "${emu[@]}" "$prog" ) &
      pid=$!
      shown=0
      for _ in $(seq 50); do
        [ "$(windows_shown)" -gt 0 ] && { shown=1; break; }
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      wait "$pid"
      rc=$?
      if [ "$rc" = 124 ] && [ "$shown" = 1 ]; then
        echo "(windowed: showed its window, ran for 6 s, then closed)"
      else
        echo "(windowed: exit code $rc, window shown: $([ "$shown" = 1 ] && echo yes || echo no)): UNEXPECTED"
        failed+=("$name")
      fi
      continue
    fi
    wine_session console
    # Detached from the terminal and the display: a report or message box answers No at once.
    ( cd "$dir" && env -u DISPLAY setsid -w timeout 60 "${emu[@]}" "$prog" < /dev/null | tr -d '\r' )
    rc=$?
    if [ "$end" = trap ]; then
      # The breakpoint trap: SIGTRAP natively (128 + 5), the breakpoint exception under Wine.
      if [ "$rc" = 133 ] || { [ ${#emu[@]} -gt 0 ] && [ "$rc" = 3 ]; }; then
        echo "(exit code $rc: the expected leak trap; its report $report:)"
        tr -d '\r' < "$dir/$report" 2>/dev/null || { echo "(no report $dir/$report): UNEXPECTED"; failed+=("$name"); }
      else
        echo "(exit code $rc, expected the leak trap): UNEXPECTED"
        failed+=("$name")
      fi
    elif [ "$rc" = 0 ]; then
      echo "(exit code 0)"
    else
      echo "(exit code $rc): UNEXPECTED"
      failed+=("$name")
    fi
  done
  [ -n "$session" ] && "${emu[@]}" --stop
  session=""
done

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "every program ended as expected"
