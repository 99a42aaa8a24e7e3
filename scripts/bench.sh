#!/usr/bin/env bash
# Builds the native preset and runs every benchmark program, each measured beside its peer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
find "$top/build/native/bench" -mindepth 2 -maxdepth 2 -type f -executable | sort | while read -r b; do
  echo "==== $(basename "$b")"
  "$b" "$@"
done
