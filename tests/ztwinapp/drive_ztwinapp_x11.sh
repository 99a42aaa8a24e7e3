#!/bin/sh
# SPDX-License-Identifier: Zlib
# Drives the native ztWinApp under Xvfb: real input through xdotool, titles and rectangles read
# from the X server, the window manager's close request, the exit code.
# Usage: drive_ztwinapp_x11.sh <ztWinApp> <xwin helper>
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
prog=$1 xwin=$2
. "$(dirname "$0")/gui_lib.sh"

xdotool mousemove 0 0  # keep the pointer off the window
timeout 120 "$prog" > "$work/out" 2>&1 &
pid=$!
win=$(x_find ZT_RAP_WINAPP) || fail "no window of class ZT_RAP_WINAPP"

set -- $(xdotool getdisplaygeometry)
dw=$1 dh=$2
l=$((dw / 2 - 256)) t=$((dh / 2 - 256))
centred="$l $t $((l + 512)) $((t + 512))"

x_title "$win" "Size Event: width = 512, height = 512"
check "client centred" "$(x_rect "$win")" "$centred"
check "framed" "$("$xwin" decorations "$win")" "decorations: 1"

xdotool mousemove $((l + 100)) $((t + 50))
x_title "$win" "Mouse Event: x = 100, y = 50"
xdotool keydown a
x_title "$win" "Key Event: key code = 65 (down), mouse (100, 50)"
xdotool keyup a
x_title "$win" "Key Event: key code = 65 (up), mouse (100, 50)"
xdotool keydown F5
x_title "$win" "Key Event: key code = 116 (down), mouse (100, 50)"
xdotool keyup F5 keydown Left
x_title "$win" "Key Event: key code = 37 (down), mouse (100, 50)"
xdotool keyup Left keydown KP_Add
x_title "$win" "Key Event: key code = 107 (down), mouse (100, 50)"
xdotool keyup KP_Add
x_title "$win" "Key Event: key code = 107 (up), mouse (100, 50)"
xdotool mousedown 1
x_title "$win" "Key Event: key code = -1 (down), mouse (100, 50)"
xdotool mouseup 1
x_title "$win" "Key Event: key code = -1 (up), mouse (100, 50)"

# Alt+Enter: borderless over the whole screen, and back to 512 x 512 centred. As on Win32, keys
# with Alt held are system keys; Alt released after the combination is a plain key-up.
xdotool keydown alt keydown Return
x_title "$win" "Size Event: width = $dw, height = $dh"
check "full screen" "$(x_rect "$win")" "0 0 $dw $dh"
check "borderless" "$("$xwin" decorations "$win")" "decorations: 0"
xdotool keyup Return keyup alt
x_title "$win" "Key Event: key code = 18 (up), mouse (100, 50)"
xdotool keydown alt keydown Return
x_title "$win" "Size Event: width = 512, height = 512"
check "client centred again" "$(x_rect "$win")" "$centred"
check "framed again" "$("$xwin" decorations "$win")" "decorations: 1"
xdotool keyup Return keyup alt

# Taken off the screen (iconified): a size event of 0 x 0; back: the size again. Under a
# window manager it iconifies the window; without one the window is just unmapped.
if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  xdotool windowminimize "$win"
else
  xdotool windowunmap "$win"
fi
x_title "$win" "Size Event: width = 0, height = 0"
xdotool windowmap "$win"
x_title "$win" "Size Event: width = 512, height = 512"

x_close "$xwin" "$win"
finish
