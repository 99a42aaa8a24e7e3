#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the Win32 preset and runs the presentation benchmark under Wine, on $DISPLAY when it is
# set, else on a virtual display started for the run. Usage: run_win32.sh [frames per phase]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j 4 --target ztsurfcl_bench_win32 >/dev/null
state="$top/build/win32/bench-xvfb"
started=""
if [ -z "${DISPLAY:-}" ]; then
  DISPLAY=$("$top/scripts/xvfb.sh" start "$state")
  export DISPLAY
  started=1
fi
emu="$top/build/win32/wine-run"
"$emu" --start
"$emu" "$top/build/win32/bench/bin/ztsurfcl_bench_win32.exe" "$@" | tr -d '\r'
"$emu" --stop
[ -z "$started" ] || "$top/scripts/xvfb.sh" stop "$state"
