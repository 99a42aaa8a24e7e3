#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Sets up the machine, builds the native, sanitizer, Win32 and Win64 presets and runs every test.
# Windowed tests (label gui) run afterwards, one at a time, on a virtual display started for
# them and stopped afterwards. Usage: scripts/test.sh [preset ...]   (default: all four)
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
    echo "==== $p: windowed tests on a virtual display"
    state="$top/build/$p/xvfb"
    if display=$("$top/scripts/xvfb.sh" start "$state"); then
      DISPLAY=$display ctest --preset "$p" -L gui -j 1 || failed+=("$p: windowed tests")
      "$top/scripts/xvfb.sh" stop "$state"
    else
      failed+=("$p: virtual display")
    fi
  fi
  echo "==== $p: done in $(( $(date +%s) - p_start )) s"
done

echo "==== done in $(( $(date +%s) - start )) s"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all tests passed"
