#!/bin/sh
# SPDX-License-Identifier: Zlib
# Drives ztWinApp under Wine on the virtual display: real input through xdotool, titles and
# rectangles read with ztdriver, a real click on the close button, the exit code.
# Usage: drive_ztwinapp_wine.sh <wine-run> <ztWinApp.exe> <ztdriver.exe>
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
emu=$1 prog=$2 driver=$3
. "$(dirname "$0")/gui_lib.sh"
cls=ZT_RAP_WINAPP

# No window manager runs on the virtual display: Wine draws this program's frame itself, so the
# caption and its close button are there to be clicked.
"$emu" reg add 'HKCU\Software\Wine\AppDefaults\ztWinApp.exe\X11 Driver' /v Decorated /t REG_SZ \
  /d N /f >/dev/null 2>&1
xdotool mousemove 0 0  # keep the pointer off the window
timeout 120 "$emu" "$prog" > "$work/out" 2>&1 &
pid=$!

drv() { "$emu" "$driver" "$@" 2>/dev/null | tr -d '\r'; }
title() {  # <text>: waits for the title
  got=$(drv waittitle $cls 20000 "$1")
  [ "$got" = "title: $1" ] || fail "$got"
}
field() { drv rect $cls | sed -n "s/^$1: //p"; }  # window, client, style or exstyle

set -- $(drv desktop | sed -n 's/^desktop: //p')
dw=$1 dh=$2
[ "$dw x $dh" = "$(xdotool getdisplaygeometry | sed 's/ / x /')" ] || fail "desktop $dw x $dh"
l=$((dw / 2 - 256)) t=$((dh / 2 - 256))
centred="$l $t $((l + 512)) $((t + 512))"

title "Size Event: width = 512, height = 512"
check "client centred" "$(field client)" "$centred"
check "windowed style" "$(field style)" "0x16CF0000"  # 0x06CF0000 and visible
check "windowed extended style" "$(field exstyle)" "0x00040100"

xdotool mousemove $((l + 100)) $((t + 50))
title "Mouse Event: x = 100, y = 50"
xdotool keydown a
title "Key Event: key code = 65 (down), mouse (100, 50)"
xdotool keyup a
title "Key Event: key code = 65 (up), mouse (100, 50)"
xdotool mousedown 1
title "Key Event: key code = -1 (down), mouse (100, 50)"
xdotool mouseup 1
title "Key Event: key code = -1 (up), mouse (100, 50)"

# Alt+Enter: a borderless popup over the desktop, and back to 512 x 512 centred. Keys pressed
# with Alt held are system keys (no events); Alt released after a combination is a plain key-up.
xdotool keydown alt keydown Return
title "Size Event: width = $dw, height = $dh"
xdotool keyup Return keyup alt
title "Key Event: key code = 18 (up), mouse (100, 50)"
check "full-screen window" "$(field window)" "0 0 $dw $dh"
check "full-screen client" "$(field client)" "0 0 $dw $dh"
# WS_POPUP, visible, and the WS_CLIPSIBLINGS that the platform keeps on every top-level window.
check "full-screen style" "$(field style)" "0x94000000"
check "full-screen extended style" "$(field exstyle)" "0x00040000"
xdotool keydown alt keydown Return
title "Size Event: width = 512, height = 512"
xdotool keyup Return keyup alt
check "client centred again" "$(field client)" "$centred"
check "windowed style again" "$(field style)" "0x16CF0000"

# Minimised: a size event of 0 x 0; restored: the size again.
drv show $cls 6 > /dev/null
title "Size Event: width = 0, height = 0"
drv show $cls 9 > /dev/null
title "Size Event: width = 512, height = 512"
check "client centred after restoring" "$(field client)" "$centred"

wine_close "$emu" "$driver" $cls
finish
