#!/bin/sh
# SPDX-License-Identifier: Zlib
# Drives the native ztSurfCl under Xvfb: title, the start-up gradient and the byte order in a
# screenshot, the top half changing between two screenshots, the stretch on resize, the shrink
# by nearest neighbour, the window manager's close request and the exit code.
# Usage: drive_ztsurfcl_x11.sh <ztSurfCl> <xwin helper>
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
prog=$1 xwin=$2
. "$(dirname "$0")/../ztwinapp/gui_lib.sh"

xdotool mousemove 0 0
timeout 120 "$prog" > "$work/out" 2>&1 &
pid=$!
win=$(x_find ZT_RAP_WINAPP) || fail "no window of class ZT_RAP_WINAPP"
x_title "$win" "SurfCl_t test"
set -- $(x_rect "$win")
l=$1 t=$2
check "client size" "$(($3 - l)) x $(($4 - t))" "512 x 512"

sleep 1
shot "$work/a.ppm"
sleep 0.5
shot "$work/b.ppm"
surface_checks "$work/a.ppm" "$work/b.ppm" "$l" "$t"

# Wider client: the 512 x 512 surface is stretched twice as wide (client x 2k shows column k).
xdotool windowmove "$win" 128 256 windowsize "$win" 1024 512
sleep 1
set -- $(x_rect "$win")
check "client after resize" "$*" "128 256 1152 768"
l=$1 t=$2
shot "$work/c.ppm"
stretch_checks "$work/c.ppm" "$l" "$t"

# Smaller than the surface: nearest neighbour, no blending of the dropped pixels.
xdotool windowmove "$win" 100 100 windowsize "$win" 200 300
sleep 1
set -- $(x_rect "$win")
check "client after shrinking" "$*" "100 100 300 400"
shot "$work/d.ppm"
shrink_checks "$work/d.ppm" "$1" "$2" 200 300

x_close "$xwin" "$win"
finish
