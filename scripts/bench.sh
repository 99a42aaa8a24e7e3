#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the native preset and runs every benchmark program, each measured beside its peer and its
# physical limit, on a virtual display for the presentation benchmark when none is set.
# Each program prints its ratios with min/median/max and goal; the summaries of the run go to
# build/native/bench/results/<date>/<program>.json (compare two runs with scripts/bench_compare.py).
#   scripts/bench.sh [--quick] [benchmark options...]   --quick: a subset, in about a minute
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" >/dev/null
out="$top/build/native/bench/results/$(date -u +%Y%m%dT%H%M%SZ)"
mkdir -p "$out"
started=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  DISPLAY=$("$top/scripts/xvfb.sh" start "$top/build/native/bench-xvfb") && started=1 && export DISPLAY
fi
find "$top/build/native/bench" -mindepth 2 -maxdepth 2 -type f -executable -name '*_bench' | sort |
  while read -r b; do
    name=$(basename "$b")
    echo "==== $name"
    (cd "$out" && "$b" --zt_json="$out/$name.json" "$@")
  done
[ -z "$started" ] || "$top/scripts/xvfb.sh" stop "$top/build/native/bench-xvfb"
echo "==== summaries in $out"
