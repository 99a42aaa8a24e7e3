#!/usr/bin/env bash
# Builds the native preset and runs every benchmark program, each measured beside its peer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
for b in "$top"/build/native/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "==== $(basename "$b")"
  "$b" "$@"
done
