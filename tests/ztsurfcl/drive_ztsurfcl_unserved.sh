#!/bin/sh
# SPDX-License-Identifier: Zlib
# ztSurfCl on a display it cannot serve (depth 8, palette colours, a virtual display of its own):
# the window comes and goes as usual, the picture stays empty, and standard error says so once,
# however many draws there were; closing it ends the program with exit code 0.
# Usage: drive_ztsurfcl_unserved.sh <xvfb.sh> <ztSurfCl> <xwin helper>
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
xvfb=$1 prog=$2 xwin=$3
state=$(mktemp -d)
DISPLAY=$("$xvfb" start "$state" 8) || { echo "FAIL: no virtual display of depth 8"; exit 1; }
export DISPLAY
. "$(dirname "$0")/../ztwinapp/gui_lib.sh"
trap 'cleanup; "$xvfb" stop "$state"; rm -rf "$state"' EXIT

timeout 60 "$prog" > "$work/out" 2> "$work/err" &
pid=$!
win=$(x_find ZT_RAP_WINAPP) || fail "no window of class ZT_RAP_WINAPP"
x_title "$win" "SurfCl_t test"
sleep 2  # many run events, each asking for a draw
kill -0 "$pid" 2>/dev/null || fail "the program ended"
check "standard error" "$(cat "$work/err")" \
  "ztSurfCl: the surface cannot be shown on this display (depth 8, 8 bits per pixel, no true-colour visual it can write)"
x_close "$xwin" "$win"
check "standard output" "$(cat "$work/out")" ""
finish
