#!/bin/sh
# Drives ztSurfCl under Wine on the virtual display: title, the start-up gradient and the byte
# order in a screenshot, the top half changing between two screenshots, the stretch on resize,
# the close button and the exit code.
# Usage: drive_ztsurfcl_wine.sh <wine-run> <ztSurfCl.exe> <ztdriver.exe>
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
emu=$1 prog=$2 driver=$3
. "$(dirname "$0")/../ztwinapp/gui_lib.sh"
cls=ZT_RAP_WINAPP

"$emu" reg add 'HKCU\Software\Wine\AppDefaults\ztSurfCl.exe\X11 Driver' /v Decorated /t REG_SZ \
  /d N /f >/dev/null 2>&1
xdotool mousemove 0 0
timeout 120 "$emu" "$prog" > "$work/out" 2>&1 &
pid=$!

drv() { "$emu" "$driver" "$@" 2>/dev/null | tr -d '\r'; }
got=$(drv waittitle $cls 20000 "SurfCl_t test")
check "title" "${got#title: }" "SurfCl_t test"
set -- $(drv rect $cls | sed -n 's/^client: //p')
[ $# = 4 ] || fail "no client rectangle"
l=$1 t=$2
check "client size" "$(($3 - l)) x $(($4 - t))" "512 x 512"

# Client pixel (x, y) of a screenshot.
px() { pixel "$1" $((l + $2)) $((t + $3)); }
sleep 1
import -window root "$work/a.png"
sleep 0.5
import -window root "$work/b.png"
# Bottom half: the start-up gradient {x, y, 0}, red in the first byte, blue in the third.
check "pixel (100, 300)" "$(px "$work/a.png" 100 300)" "100 44 0"
check "pixel (300, 400)" "$(px "$work/a.png" 300 400)" "44 144 0"
check "pixel (5, 511)" "$(px "$work/b.png" 5 511)" "5 255 0"
# Top half: red and green as below, blue animated.
set -- $(px "$work/a.png" 300 200)
check "pixel (300, 200) red and green" "$1 $2" "44 200"
top="512x256+$l+$t"
changed=$(compare -metric AE -extract "$top" "$work/a.png" "$work/b.png" null: 2>&1)
[ "${changed:-0}" -gt 1000 ] 2>/dev/null && echo "ok: top half changed in $changed pixels" ||
  { echo "FAIL: top half changed in \"$changed\" pixels"; status=1; }
bottom="512x256+$l+$((t + 256))"
same=$(compare -metric AE -extract "$bottom" "$work/a.png" "$work/b.png" null: 2>&1)
check "bottom half unchanged" "$same" 0

# Wider client: the 512 x 512 surface is stretched twice as wide (client x 2k shows column k).
drv clientrect $cls 128 256 1024 512 > /dev/null
sleep 1
set -- $(drv rect $cls | sed -n 's/^client: //p')
check "client size after resize" "$(($3 - $1)) x $(($4 - $2))" "1024 x 512"
l=$1 t=$2
import -window root "$work/c.png"
check "stretched pixel (200, 300)" "$(px "$work/c.png" 200 300)" "100 44 0"
check "stretched pixel (800, 300)" "$(px "$work/c.png" 800 300)" "144 44 0"
check "stretched pixel (601, 400)" "$(px "$work/c.png" 601 400)" "44 144 0"

set -- $(drv closebutton $cls | sed -n 's/^closebutton: //p')
[ $# = 2 ] || fail "no close button"
xdotool mousemove "$1" "$2" click 1
wait "$pid"
rc=$? pid=""
check "exit code" "$rc" 0
finish
