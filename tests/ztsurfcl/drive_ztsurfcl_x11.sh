#!/bin/sh
# Drives the native ztSurfCl under Xvfb: title, the start-up gradient and the byte order in a
# screenshot, the top half changing between two screenshots, the stretch on resize, the window
# manager's close request and the exit code.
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

px() { pixel "$1" $((l + $2)) $((t + $3)); }  # client pixel (x, y) of a screenshot
sleep 1
import -window root "$work/a.png"
sleep 0.5
import -window root "$work/b.png"
# Bottom half: the start-up gradient {x, y, 0}, red in the first byte, blue in the third.
check "pixel (100, 300)" "$(px "$work/a.png" 100 300)" "100 44 0"
check "pixel (300, 400)" "$(px "$work/a.png" 300 400)" "44 144 0"
check "pixel (5, 511)" "$(px "$work/b.png" 5 511)" "5 255 0"
set -- $(px "$work/a.png" 300 200)
check "pixel (300, 200) red and green" "$1 $2" "44 200"
changed=$(compare -metric AE -extract "512x256+$l+$t" "$work/a.png" "$work/b.png" null: 2>&1)
[ "${changed:-0}" -gt 1000 ] 2>/dev/null && echo "ok: top half changed in $changed pixels" ||
  { echo "FAIL: top half changed in \"$changed\" pixels"; status=1; }
same=$(compare -metric AE -extract "512x256+$l+$((t + 256))" "$work/a.png" "$work/b.png" null: 2>&1)
check "bottom half unchanged" "$same" 0

# Wider client: the 512 x 512 surface is stretched twice as wide (client x 2k shows column k).
xdotool windowmove "$win" 128 256 windowsize "$win" 1024 512
sleep 1
set -- $(x_rect "$win")
check "client after resize" "$*" "128 256 1152 768"
l=$1 t=$2
import -window root "$work/c.png"
check "stretched pixel (200, 300)" "$(px "$work/c.png" 200 300)" "100 44 0"
check "stretched pixel (800, 300)" "$(px "$work/c.png" 800 300)" "144 44 0"
check "stretched pixel (601, 400)" "$(px "$work/c.png" 601 400)" "44 144 0"

"$xwin" close "$win"
wait "$pid"
rc=$? pid=""
check "exit code" "$rc" 0
finish
