#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Starts or stops a virtual display for the windowed tests.
#   xvfb.sh start <state-dir> [depth] [window-manager]
#       starts Xvfb on a free display (1280 x 1024, depth 24 unless given: 16, 24 or 30) and,
#       when named, a window manager on it (openbox); prints the DISPLAY value once the window
#       manager has taken over the screen; ZT_XVFB_ARGS holds further Xvfb options (such as
#       "-extension MIT-SHM" for a server without shared images)
#   xvfb.sh stop <state-dir>
set -euo pipefail
cmd=$1 state=$2
depth=${3:-24} wm=${4:-}
mkdir -p "$state"

stop_pid() {  # <pid file>: ends that process and waits a moment for it to go
  [ -f "$1" ] || return 0
  pid=$(cat "$1")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$1"
}

# A window manager has taken over once it names its check window on the root.
wm_running() { DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

case "$cmd" in
  start)
    for n in $(seq 90 140); do
      [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
      # -noreset: a bare server resets when its last client leaves, and a connection made during
      # the reset fails; a program that closes its last window and opens another (as a desktop,
      # whose other clients stay, allows) would then find no display.
      # shellcheck disable=SC2086
      Xvfb ":$n" -screen 0 "1280x1024x$depth" -nolisten tcp -ac -noreset ${ZT_XVFB_ARGS:-} >/dev/null 2>&1 &
      echo $! > "$state/xvfb.pid"
      up=0
      for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && { up=1; break; }
        kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || break
        sleep 0.1
      done
      [ "$up" = 1 ] || continue
      # Another server started for the same display at the same moment may own it: the lock
      # names the winner. The loser has ended or ends here, and the next display is tried.
      owner=$(tr -dc 0-9 < "/tmp/.X$n-lock" 2>/dev/null || true)
      if [ "$owner" != "$(cat "$state/xvfb.pid")" ] || ! kill -0 "$owner" 2>/dev/null; then
        stop_pid "$state/xvfb.pid"
        continue
      fi
      if [ -n "$wm" ]; then
        # Its own empty configuration directory: the defaults, whatever the user has set up.
        mkdir -p "$state/wm-home"
        DISPLAY=":$n" HOME="$state/wm-home" XDG_CONFIG_HOME="$state/wm-home" \
          "$wm" >"$state/wm.log" 2>&1 &
        echo $! > "$state/wm.pid"
        for _ in $(seq 100); do
          wm_running ":$n" && break
          sleep 0.1
        done
        if ! wm_running ":$n"; then
          echo "xvfb.sh: $wm did not start:" >&2
          cat "$state/wm.log" >&2
          stop_pid "$state/wm.pid"
          stop_pid "$state/xvfb.pid"
          exit 1
        fi
      fi
      echo ":$n"
      exit 0
    done
    echo "xvfb.sh: could not start Xvfb" >&2
    exit 1 ;;
  stop)
    stop_pid "$state/wm.pid"
    stop_pid "$state/xvfb.pid" ;;
esac
