#!/bin/sh
# SPDX-License-Identifier: Zlib
# Drives ztConWin on the virtual display from outside: real key input with xdotool, window
# lookup, messages and pane texts with ztdriver (or, natively, ztxdriver), pixels from a screenshot.
# Usage: drive_ztconwin.sh <runner or ""> <ztConWin> <driver> [<ztxsel> [<xwin helper>]]
#   The runner (wine-run under Wine) starts both programs; empty: the native build, run directly.
#   ztxsel, natively, is the other X client for copy and paste (the Win32 build's panes are the
#   platform's edit controls).
#   With the xwin helper (natively) screenshots are read in the server's own format, and the
#   panes' colours are checked at any depth (16, 24, 30).
#   Bulk input goes through the driver's messages under Wine (each typed key costs a repaint
#   there) and through xdotool natively.
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
emu=$1 prog=$2 driver=$3 xsel=${4:-} xwin=${5:-}
work=$(mktemp -d)
fail=0
pid=""
owners=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  for o in $owners; do kill "$o" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

run() { if [ -n "$emu" ]; then "$emu" "$@"; else "$@"; fi; }
drv() { run "$driver" "$@" | tr -d '\r'; }
bad() { echo "FAIL: $*"; fail=1; }

sample1="Sample message 1. Type 'exit' to quit the application."
sample2="Sample message 2. Type 'exit' to quit the application."

# The text a pane should hold, as the driver prints it: "line: ..." each, then the count.
pane_text() {
  n=0
  for l in "$@"; do printf 'line: %s\n' "$l"; n=$((n + 1)); done
  printf 'lines: %s\n' "$n"
}
# expect_pane <what> <title> <child: 0 output, 1 input> <line>...: waits up to 5 s for the text.
expect_pane() {
  what=$1 title=$2 child=$3
  shift 3
  pane_text "$@" > "$work/want"
  for _ in $(seq 50); do
    drv lines ZT_RAP_CONWIN "$title" "$child" 5000 > "$work/got"
    cmp -s "$work/want" "$work/got" && return 0
    sleep 0.1
  done
  bad "$what: $title pane $child differs"
  diff "$work/want" "$work/got" | head -n 20
}

# Client-area origin and size of a console's X window: "x y w h".
geometry() {
  w=$(xdotool search --name "^$1\$" | head -n 1)
  [ -n "$w" ] || return 1
  # xwininfo, not xdotool: its position is off by the frame under a window manager.
  xwininfo -id "$w" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                           /Width:/ {w = $NF} /Height:/ {print x, y, w, $NF}'
}
# Real key input: a click into the console's input line, then the keys.
click_input() {
  set -- $(geometry "$1")
  xdotool mousemove $(($1 + 100)) $(($2 + $4 - 10)) click 1
  sleep 0.2
}
type_real() {  # <title> <text>: types the text and Return
  click_input "$1"
  [ -n "$2" ] && xdotool type --delay 30 "$2"
  xdotool key Return
}
keys_real() {  # <title> <key>...
  t=$1
  shift
  click_input "$t"
  for k in "$@"; do xdotool key "$k"; done
}

# Many entered lines: <title> <prefix> <first> <last> enters <prefix><first> ... <prefix><last>.
type_seq() {
  if [ -n "$emu" ]; then
    drv typeseq ZT_RAP_CONWIN "$1" 1 "$2" "$3" "$4" > /dev/null
  else
    click_input "$1"
    # One run of key presses (the texts are letters and digits: each is its own key name).
    xdotool key --delay 2 $(seq -f "$2%g" "$3" "$4" | sed 's/./& /g; s/$/Return/')
  fi
}
# Keys into the input line: <title> <count> <X key name> <virtual key>.
press() {
  if [ -n "$emu" ]; then
    t=$1 n=$2 vk=$4
    set --
    for _ in $(seq "$n"); do set -- "$@" keyto ZT_RAP_CONWIN "$t" 1 "$vk"; done
    drv "$@" > /dev/null
  else
    click_input "$1"
    xdotool key --delay 5 $(for _ in $(seq "$2"); do printf '%s ' "$3"; done)
  fi
}

# Outer size of a console: <title> <w> <h>.
size_to() {
  if [ -n "$emu" ]; then
    drv sizeto ZT_RAP_CONWIN "$1" "$2" "$3" > /dev/null
  else
    xdotool windowsize "$(xdotool search --name "^$1\$" | head -n 1)" "$2" "$3"
  fi
  sleep 0.5
}
# A console as wide as a maximised one fits lines of a few hundred characters. Under Wine it is
# maximised; the native font is wider, so there the window goes past the screen's width.
widest() {
  if [ -n "$emu" ]; then
    drv showto ZT_RAP_CONWIN "$1" 3 > /dev/null
    sleep 0.5
  else
    size_to "$1" 2000 1000
  fi
}
# Many long entered lines: <title> <prefix> <first> <last>, as type_seq.
type_long() {
  if [ -n "$emu" ]; then
    drv typeseq ZT_RAP_CONWIN "$1" 1 "$2" "$3" "$4" > /dev/null
  else
    click_input "$1"
    # A carriage return is typed as the Return key (a line feed would be Linefeed).
    xdotool type --delay 0 "$(seq -f "$2%g" "$3" "$4" | tr '\n' '\r')"
  fi
}

# Text lines visible in the output pane of a console on a screenshot: bands of rows darker than
# the pane's background.
text_bands() {  # <screenshot> <title>
  set -- "$1" $(geometry "$2")
  convert "$1" -crop 400x$(($5 - 22))+$(($2 + 2))+$(($3 + 1)) -colorspace gray -scale "1x$(($5 - 22))!" \
    -depth 16 txt:- | sed -n 's/.*gray(\([0-9.]*\).*/\1/p' |
    awk '{v[NR] = $1; if ($1 > bg) bg = $1}
         END {n = 0; inb = 0; for (i = 1; i <= NR; i++) {t = v[i] < bg * 0.995; if (t && !inb) n++; inb = t}; print n}'
}
shot() { if [ -n "$xwin" ]; then "$xwin" shot "$1"; else import -window root "$1"; fi; }
# "r g b" of one screen pixel, and whether it is within 7 of the colour at depth 16 (where a
# channel keeps its top 5 or 6 bits), exactly the colour otherwise.
rgb() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }
tol=0
xdpyinfo 2>/dev/null | grep -q 'depth of root window: *16 planes' && tol=7
near() { echo "$1 $2" | awk -v t="$tol" '{for (i = 1; i <= 3; i++) {d = $i - $(i + 3); if (NF != 6 || d < -t || d > t) exit 1}}'; }
# Grey level (0-255) of one screen pixel.
pixel() { convert "$1" -crop "1x1+$2+$3" -colorspace gray -depth 8 txt:- | sed -n '2s/.*gray(\([0-9]*\)).*/\1/p'; }

timeout 300 "${emu:-env}" "$prog" > "$work/out" 2> "$work/err" &
pid=$!

# Start: two windows one above the other, titled and placed, each output with its sample only.
for t in "Console 1:20" "Console 2:300"; do
  title=${t%:*} top=${t#*:}
  # Under a window manager the frame comes after the window: placed once its extents are known.
  for _ in $(seq 30); do
    drv find ZT_RAP_CONWIN "$title" 30000 > "$work/find"
    grep -qx "window: 20 $top 750 260" "$work/find" && break
    sleep 0.1
  done
  grep -qx "window: 20 $top 750 260" "$work/find" || { bad "$title placed at"; cat "$work/find"; }
  name=$(xdotool getwindowname "$(xdotool search --name "^$title\$" | head -n 1)" 2>/dev/null)
  [ "$name" = "$title" ] || bad "X window title of $title: '$name'"
  if [ -z "$emu" ]; then
    # No minimising, as on Win32: the Motif hints ask for resize, move, maximise and close only,
    # and for no minimise button.
    w=$(xdotool search --name "^$title\$" | head -n 1)
    motif=$(xprop -id "$w" _MOTIF_WM_HINTS | sed 's/.* = //')
    [ "$motif" = "0x3, 0x36, 0x5e, 0x0, 0x0" ] || bad "$title: Motif hints '$motif'"
    # A window manager that offers minimising anyway (openbox ignores those hints) gets the
    # window back at once.
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      xdotool windowminimize "$w"
      sleep 0.5
      state=$(xprop -id "$w" WM_STATE | sed -n 's/.*window state: //p')
      [ "$state" = Normal ] || bad "$title: minimised (state '$state')"
    fi
  fi
done
expect_pane start "Console 1" 0 "$sample1"
expect_pane start "Console 2" 0 "$sample2"
expect_pane start "Console 1" 1
expect_pane start "Console 2" 1

shot "$work/shot1.png"
for t in "Console 1" "Console 2"; do
  [ "$(text_bands "$work/shot1.png" "$t")" = 1 ] || bad "screenshot: $t does not show one text line"
  set -- $(geometry "$t")
  # The 20-pixel input line (an editable white edit) below the read-only output pane.
  out=$(pixel "$work/shot1.png" $(($1 + 600)) $(($2 + $4 - 30)))
  in=$(pixel "$work/shot1.png" $(($1 + 600)) $(($2 + $4 - 10)))
  [ "$in" = 255 ] && [ "$out" != 255 ] || bad "screenshot: $t panes (output $out, input $in)"
  if [ -n "$xwin" ]; then
    # The same colours at every depth: a light grey output pane, a white input line.
    out=$(rgb "$work/shot1.png" $(($1 + 600)) $(($2 + $4 - 30)))
    in=$(rgb "$work/shot1.png" $(($1 + 600)) $(($2 + $4 - 10)))
    near "$out" "240 240 240" || bad "screenshot: $t output pane $out, expected 240 240 240"
    near "$in" "255 255 255" || bad "screenshot: $t input line $in, expected 255 255 255"
  fi
done

# A line entered in Console 1 is reported in Console 2 and echoed in Console 1.
type_real "Console 1" hello
expect_pane hello "Console 2" 0 "$sample2" "RECEIVED: hello"
expect_pane hello "Console 1" 0 "$sample1" "> hello"
expect_pane hello "Console 1" 1
shot "$work/shot2.png"
[ "$(text_bands "$work/shot2.png" "Console 2")" = 2 ] || bad "screenshot: Console 2 does not show two lines"
[ "$(text_bands "$work/shot2.png" "Console 1")" = 2 ] || bad "screenshot: Console 1 does not show two lines"

# Other spellings of "exit" are reported and do not quit; an empty Enter changes nothing.
type_real "Console 2" Exit
type_real "Console 2" "exit "
type_real "Console 1" ""
type_real "Console 2" ""
expect_pane exit-alike "Console 1" 0 "$sample1" "> hello" "RECEIVED: Exit" "RECEIVED: exit "
expect_pane exit-alike "Console 2" 0 "$sample2" "RECEIVED: hello" "> Exit" "> exit "
kill -0 "$pid" 2>/dev/null || bad "the program ended on Exit or 'exit '"

# Up and Down recall the console's own lines only.
keys_real "Console 2" Up
expect_pane history "Console 2" 1 "exit "
keys_real "Console 2" Up Up
expect_pane history "Console 2" 1 "Exit"
keys_real "Console 2" Down
expect_pane history "Console 2" 1 "exit "
keys_real "Console 1" Up Up
expect_pane history "Console 1" 1 "hello"
keys_real "Console 1" Return  # the recalled line is entered again
expect_pane history "Console 2" 0 "$sample2" "RECEIVED: hello" "> Exit" "> exit " "RECEIVED: hello"

# Editing and the X selections of the self-drawn panes.
if [ -n "$xsel" ]; then
  # Another client's side of a selection: sel_get <selection> <utf8|string> prints its text.
  sel_get() { "$xsel" get "$1" "$2" 3000 | sed 's/^text: //'; }
  sel_own() {  # <selection> <utf8|string> <text>: owned in the background until taken away
    "$xsel" own "$1" "$2" "$3" 20000 > "$work/own" &
    owners="$owners $!"
    for _ in $(seq 50); do grep -q owned "$work/own" && return; sleep 0.1; done
    bad "ztxsel could not own $1"
  }
  keys() { for k in "$@"; do xdotool key "$k"; done; sleep 0.2; }
  set -- $(geometry "Console 1")
  c1x=$1 c1y=$2 c1w=$3 c1h=$4
  # Left, Right, Home, End, Delete and Backspace anywhere in the line; Shift selects; typing
  # replaces the selection.
  click_input "Console 1"
  xdotool type --delay 20 "hello world"
  keys Home Delete End BackSpace Left Left
  xdotool type X
  expect_pane editing "Console 1" 1 "ello woXrl"
  keys Home Right shift+End
  [ "$(sel_get PRIMARY utf8)" = "llo woXrl" ] || bad "PRIMARY after Shift+End: $(sel_get PRIMARY utf8)"
  xdotool type Z
  expect_pane editing "Console 1" 1 "eZ"
  keys shift+Left shift+Left ctrl+c
  [ "$(sel_get CLIPBOARD utf8)" = "eZ" ] || bad "Ctrl+C: CLIPBOARD as UTF8_STRING is '$(sel_get CLIPBOARD utf8)'"
  [ "$(sel_get CLIPBOARD string)" = "eZ" ] || bad "Ctrl+C: CLIPBOARD as STRING is '$(sel_get CLIPBOARD string)'"
  # Cut, then paste with Ctrl+V and Shift+Insert; Ctrl+Insert copies.
  keys ctrl+x
  expect_pane cut "Console 1" 1
  keys ctrl+v ctrl+v shift+Insert
  expect_pane paste "Console 1" 1 "eZeZeZ"
  keys Home shift+Right ctrl+Insert End
  [ "$(sel_get CLIPBOARD utf8)" = "e" ] || bad "Ctrl+Insert: CLIPBOARD is '$(sel_get CLIPBOARD utf8)'"
  keys shift+Home shift+Delete
  expect_pane "Shift+Delete" "Console 1" 1
  [ "$(sel_get CLIPBOARD utf8)" = "eZeZeZ" ] || bad "Shift+Delete: CLIPBOARD is '$(sel_get CLIPBOARD utf8)'"
  # Another client's texts: UTF-8 comes in as Latin-1; STRING as it is, up to its first line
  # break; the middle button pastes PRIMARY where it is pressed.
  sel_own CLIPBOARD utf8 "$(printf 'caf\303\251 \342\202\254')"
  keys ctrl+v
  expect_pane "paste UTF-8" "Console 1" 1 "$(printf 'caf\351 ?')"
  sel_own CLIPBOARD string "$(printf 'na\357ve\nsecond line')"
  keys Home ctrl+v
  expect_pane "paste STRING" "Console 1" 1 "$(printf 'na\357vecaf\351 ?')"
  sel_own PRIMARY string "MID"
  xdotool mousemove $((c1x + 3)) $((c1y + c1h - 10)) click 2
  expect_pane "middle button" "Console 1" 1 "$(printf 'MIDna\357vecaf\351 ?')"
  # A paste stops at the visible width, as typing does.
  sel_own CLIPBOARD string "$(printf '%0300d' 0 | tr 0 w)"
  keys ctrl+a ctrl+v
  drv lines ZT_RAP_CONWIN "Console 1" 1 5000 > "$work/wide"
  n=$(sed -n 's/^line: \(w*\)$/\1/p' "$work/wide" | tr -d '\n' | wc -c)
  [ "$n" -gt 50 ] && [ "$n" -lt 254 ] && [ $((n * 7)) -le "$c1w" ] || bad "wide paste kept $n characters"
  xdotool type w
  drv lines ZT_RAP_CONWIN "Console 1" 1 5000 | cmp -s - "$work/wide" || bad "typing went past the visible width"
  keys ctrl+a BackSpace
  expect_pane "cleared" "Console 1" 1
  # The output pane: a drag selects (PRIMARY), Ctrl+C copies.
  xdotool mousemove $((c1x + 3)) $((c1y + 8)) mousedown 1 mousemove $((c1x + 700)) $((c1y + 8)) mouseup 1
  sleep 0.2
  [ "$(sel_get PRIMARY utf8)" = "$sample1" ] || bad "output drag: PRIMARY is '$(sel_get PRIMARY utf8)'"
  keys ctrl+c
  [ "$(sel_get CLIPBOARD string)" = "$sample1" ] || bad "output Ctrl+C: CLIPBOARD is '$(sel_get CLIPBOARD string)'"
  # Across lines: from the second line's start to the third's end, with its break.
  xdotool mousemove $((c1x + 3)) $((c1y + 22)) mousedown 1 mousemove $((c1x + 700)) $((c1y + 36)) mouseup 1
  keys ctrl+c
  sel_get CLIPBOARD string > "$work/two"
  printf '> hello\r\nRECEIVED: Exit\n' | cmp -s - "$work/two" || bad "output drag over two lines: '$(cat "$work/two")'"
  # Keys typed while the output has the keyboard go to the input line.
  xdotool type ab
  expect_pane "typing after the output" "Console 1" 1 "ab"
  # On screen: the caret behind the text, the selection highlighted.
  keys Left
  import -window root "$work/caret.png"
  inx=$((c1x + 3)) iny=$((c1y + c1h - 20))
  [ "$(pixel "$work/caret.png" $((inx + 7)) $((iny + 10)))" -lt 100 ] || bad "no caret behind 'a'"
  [ "$(pixel "$work/caret.png" $((inx + 7)) $((iny + 2)))" = 255 ] || bad "caret taller than the line"
  keys shift+End
  import -window root "$work/sel.png"
  # Dark blue, near enough at any colour depth.
  convert "$work/sel.png" -crop "1x1+$((inx + 7))+$((iny + 3))" -depth 8 txt:- |
    sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' > "$work/selpx"
  read -r r g b < "$work/selpx"
  [ "${b:-0}" -gt 150 ] && [ "${r:-255}" -lt 100 ] || bad "selected text not highlighted ($r $g $b)"
  keys ctrl+a BackSpace
fi

# After 60 entered lines the history holds the last 51.
type_seq "Console 1" n 1 60
expect_pane "60 lines" "Console 1" 1
press "Console 1" 51 Up 0x26
expect_pane "history of 51" "Console 1" 1 "n10"
press "Console 1" 1 Up 0x26
expect_pane "history of 51" "Console 1" 1 "n10"
press "Console 1" 1 Down 0x28
expect_pane "history of 51" "Console 1" 1 "n11"
press "Console 1" 1 Return 0x0D  # enters n11 again: input cleared

# After 310 further printed lines Console 2 keeps the newest 301, the newest last (the trim runs
# before each addition).
type_seq "Console 1" p 1 310
for _ in $(seq 100); do
  drv lines ZT_RAP_CONWIN "Console 2" 0 5000 > "$work/trim"
  [ "$(tail -n 2 "$work/trim" | head -n 1)" = "line: RECEIVED: p310" ] && break
  sleep 0.1
done
[ "$(tail -n 1 "$work/trim")" = "lines: 301" ] || bad "trim: $(tail -n 1 "$work/trim")"
[ "$(head -n 1 "$work/trim")" = "line: RECEIVED: p10" ] || bad "trim: first $(head -n 1 "$work/trim")"
[ "$(tail -n 2 "$work/trim" | head -n 1)" = "line: RECEIVED: p310" ] || bad "trim: last $(tail -n 2 "$work/trim" | head -n 1)"

# Scrolling the output: PageUp and PageDown, the thumb dragged, a click on the track. What
# shows at the top is read by selecting the first visible line and copying it.
if [ -n "$xsel" ]; then
  set -- $(geometry "Console 2")
  c2x=$1 c2y=$2 c2w=$3 c2h=$4
  top_line() {
    xdotool mousemove $((c2x + 3)) $((c2y + 8)) mousedown 1 mousemove $((c2x + 400)) $((c2y + 8)) mouseup 1
    sleep 0.2
    xdotool key ctrl+c
    sleep 0.2
    "$xsel" get CLIPBOARD utf8 3000 | sed 's/^text: //'
  }
  # 301 lines (p10 to p310) of which vis show, 14-pixel lines in the output's client height less
  # the input line and the margins: 16 without a window manager (the last page starts at p295),
  # fewer inside a frame.
  vis=$(((c2h - 20 - 6) / 14))
  [ "$(top_line)" = "RECEIVED: p$((311 - vis))" ] || bad "scrolled to the end, the top line is '$(top_line)'"
  xdotool key Prior
  [ "$(top_line)" = "RECEIVED: p$((311 - 2 * vis))" ] || bad "PageUp: the top line is '$(top_line)'"
  xdotool key Next
  [ "$(top_line)" = "RECEIVED: p$((311 - vis))" ] || bad "PageDown: the top line is '$(top_line)'"
  xdotool mousemove $((c2x + c2w - 6)) $((c2y + c2h - 25)) mousedown 1 mousemove $((c2x + c2w - 6)) $((c2y + 100)) \
    mousemove $((c2x + c2w - 6)) $((c2y - 100)) mouseup 1
  [ "$(top_line)" = "RECEIVED: p10" ] || bad "thumb dragged to the top: the top line is '$(top_line)'"
  xdotool mousemove $((c2x + c2w - 6)) $((c2y + c2h - 25)) click 1
  [ "$(top_line)" = "RECEIVED: p$((10 + vis))" ] || bad "click below the thumb: the top line is '$(top_line)'"
fi

# Narrow, then wide again: the prints made while narrow remove whole lines only (the first one
# wraps into several display lines, so the second finds the limit inside a line), and the native
# window keeps a minimum width, so the short lines are not spread one character per line. Under
# Wine the console is made as narrow as a user can drag it.
if [ -n "$emu" ]; then size_to "Console 2" 120 260; else size_to "Console 2" 1 1; fi
set -- $(geometry "Console 2")
[ "$3" -ge 100 ] || bad "narrowed console is $3 pixels wide"
qs=qqqqqqqqqqqqqqqqqqqqqqqqqqqqqq
type_real "Console 1" "$qs"
type_real "Console 1" q
for _ in $(seq 50); do
  drv lines ZT_RAP_CONWIN "Console 2" 0 5000 > "$work/narrow"
  [ "$(tail -n 2 "$work/narrow" | head -n 1)" = "line: RECEIVED: q" ] && break
  sleep 0.1
done
size_to "Console 2" 750 260
# What is left: consecutive whole lines up to p310, then the two new ones.
awk -v want=310 -v qs="$qs" '
  /^lines: / {next}
  {lines[++n] = $0}
  END {
    if (lines[n - 1] != "line: RECEIVED: " qs || lines[n] != "line: RECEIVED: q") {print "last lines: " lines[n - 1] " / " lines[n]; exit 1}
    k = n - 2
    if (k < 100) {print "only " k " lines kept"; exit 1}
    for (i = 1; i <= k; i++) {
      w = "line: RECEIVED: p" (want - k + i)
      if (lines[i] != w) {print "line " i ": " lines[i] ", expected " w; exit 1}
    }
  }' "$work/narrow" || bad "narrow console trim"

# Long output in a wide console: past 65,535 characters each line still goes at the end.
widest "Console 1"
dots=$(printf '%0226d' 0 | tr 0 .)
type_long "Console 1" "$dots" 1 300
for _ in $(seq 300); do
  drv lines ZT_RAP_CONWIN "Console 1" 0 5000 > "$work/long"
  [ "$(tail -n 2 "$work/long" | head -n 1)" = "line: > ${dots}300" ] && break
  sleep 0.2
done
chars=$(grep -v '^lines: ' "$work/long" | sed 's/^line: //' | wc -c)
[ "$chars" -gt 65536 ] || bad "long output holds only $chars characters"
awk -v dots="$dots" '
  /^lines: / {next}
  /^line: > \./ {
    k++
    if (k > 1 && $0 != "line: > " dots (prev + 1)) {print "after " prev ": " substr($0, 1, 60) "..."; exit 1}
    prev = substr($0, length("line: > " dots) + 1)
  }
  END {if (prev != 300) {print "last long line " prev; exit 1}}' "$work/long" || bad "long output out of order"
if [ -n "$emu" ]; then drv showto ZT_RAP_CONWIN "Console 1" 9 > /dev/null; else size_to "Console 1" 750 260; fi

# Closing one console's window leaves the program running; "exit" in the other ends it.
drv closeto ZT_RAP_CONWIN "Console 2" > /dev/null
drv gone "Console 2" 5000 > /dev/null || bad "Console 2 still there after closing it"
type_real "Console 1" "after close"
expect_pane "after close" "Console 1" 1
kill -0 "$pid" 2>/dev/null || bad "the program ended when Console 2 was closed"
type_real "Console 1" exit
wait "$pid"
rc=$?
pid=""
[ "$rc" = 0 ] || bad "exit code $rc, expected 0"
[ -s "$work/out" ] && bad "unexpected output: $(head -c 300 "$work/out")"
exit $fail
