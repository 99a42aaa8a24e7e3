#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Sets up the machine, builds the native, sanitizer, Win32 and Win64 presets and runs every test.
# Windowed tests (label gui) run afterwards, one at a time, on a virtual display started for
# them and stopped afterwards: bare and under a window manager (openbox), and for the native
# presets also at depths 16 and 30. Usage: scripts/test.sh [preset ...]   (default: all four)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native native-asan win32 win64)
jobs=$(nproc)
failed=()
start=$(date +%s)

for p in "${presets[@]}"; do
  p_start=$(date +%s)
  echo "==== $p: configure and build"
  if ! { cmake --preset "$p" >/dev/null && cmake --build --preset "$p" -j "$jobs"; }; then
    failed+=("$p: build")
    continue
  fi
  echo "==== $p: tests"
  ctest --preset "$p" -LE gui -j "$jobs" || failed+=("$p: tests")
  if [ -n "$(ctest --preset "$p" -L gui -N 2>/dev/null | grep -E '^ +Test +#')" ]; then
    # Each on a virtual display of its own: bare at depth 24, under a window manager, and
    # natively also at depths 16 and 30.
    desks=("24" "24 openbox")
    case "$p" in native*) desks+=("16" "30") ;; esac
    for desk in "${desks[@]}"; do
      set -- $desk
      what="depth $1${2:+, $2}"
      echo "==== $p: windowed tests on a virtual display ($what)"
      state="$top/build/$p/xvfb"
      if display=$("$top/scripts/xvfb.sh" start "$state" "$@"); then
        # Every test has its own time limit; this one bounds the whole run.
        DISPLAY=$display timeout 1500 ctest --preset "$p" -L gui -j 1 ||
          failed+=("$p: windowed tests ($what)")
        "$top/scripts/xvfb.sh" stop "$state"
      else
        failed+=("$p: virtual display ($what)")
      fi
    done
  fi
  echo "==== $p: done in $(( $(date +%s) - p_start )) s"
done

echo "==== done in $(( $(date +%s) - start )) s"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all tests passed"
