#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Starts or stops a virtual display for the windowed tests.
#   xvfb.sh start <state-dir>   starts Xvfb on a free display; prints the DISPLAY value
#   xvfb.sh stop <state-dir>
set -euo pipefail
cmd=$1 state=$2
mkdir -p "$state"
case "$cmd" in
  start)
    for n in $(seq 90 140); do
      [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -ac >/dev/null 2>&1 &
      echo $! > "$state/xvfb.pid"
      for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && { echo ":$n"; exit 0; }
        kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || break
        sleep 0.1
      done
    done
    echo "xvfb.sh: could not start Xvfb" >&2
    exit 1 ;;
  stop)
    if [ -f "$state/xvfb.pid" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
      rm -f "$state/xvfb.pid"
    fi ;;
esac
