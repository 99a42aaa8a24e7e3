#!/bin/sh
# SPDX-License-Identifier: Zlib
# Drives ztSurfCl under Wine on the virtual display: title, the start-up gradient and the byte
# order in a screenshot, the top half changing between two screenshots, the stretch on resize,
# the shrink by nearest neighbour, the close button and the exit code.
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

sleep 1
shot "$work/a.png"
sleep 0.5
shot "$work/b.png"
surface_checks "$work/a.png" "$work/b.png" "$l" "$t"

# Wider client: the 512 x 512 surface is stretched twice as wide (client x 2k shows column k).
drv clientrect $cls 128 256 1024 512 > /dev/null
sleep 1
set -- $(drv rect $cls | sed -n 's/^client: //p')
check "client size after resize" "$(($3 - $1)) x $(($4 - $2))" "1024 x 512"
l=$1 t=$2
shot "$work/c.png"
stretch_checks "$work/c.png" "$l" "$t"

# Smaller than the surface: nearest neighbour, no blending of the dropped pixels.
drv clientrect $cls 100 100 200 300 > /dev/null
sleep 1
set -- $(drv rect $cls | sed -n 's/^client: //p')
check "client size after shrinking" "$(($3 - $1)) x $(($4 - $2))" "200 x 300"
shot "$work/d.png"
shrink_checks "$work/d.png" "$1" "$2" 200 300 footprint

wine_close "$emu" "$driver" $cls
finish
