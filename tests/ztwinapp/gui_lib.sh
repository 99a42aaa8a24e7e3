# SPDX-License-Identifier: Zlib
# Helpers of the windowed-program drives (sourced).
#   check <what> <got> <expected>   records a failure when they differ
#   fail <text>                     ends the drive with a failure
#   finish                          ends the drive with the recorded result
#   pixel <png> <x> <y>             prints "r g b" of one pixel of a screenshot
work=$(mktemp -d)
status=0
pid=""
# The virtual display resets (pointer back in the middle) whenever its last client leaves, as
# each xdotool call does; one client stays connected for the whole drive.
xdotool sleep 100000 >/dev/null 2>&1 &
keeper=$!
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  kill "$keeper" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

check() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1: $2"
  else
    echo "FAIL: $1: got \"$2\", expected \"$3\""
    status=1
  fi
}

fail() {
  echo "FAIL: $*"
  [ -s "$work/out" ] && { echo "program output:"; cat "$work/out"; }
  exit 1
}

finish() {
  [ "$status" = 0 ] && echo "all checks passed"
  exit "$status"
}

# Screenshots: natively (with the xwin helper, $xwin) read from the server in its own format at
# any depth; under Wine with ImageMagick. At depth 16 a channel keeps only its top 5 or 6 bits,
# so colours compare within tol of the 8-bit value.
shot() { if [ -n "${xwin:-}" ]; then "$xwin" shot "$1"; else import -window root "$1"; fi; }
tol=0
xdpyinfo 2>/dev/null | grep -q 'depth of root window: *16 planes' && tol=7
# check_rgb <what> <"r g b" got> <"r g b" expected>: check within tol
check_rgb() {
  if echo "$2 $3" | awk -v t="$tol" '{for (i = 1; i <= 3; i++) {d = $i - $(i + 3); if (d < -t || d > t || NF != 6) exit 1}}'; then
    echo "ok: $1: $2"
  else
    echo "FAIL: $1: got \"$2\", expected \"$3\" (within $tol)"
    status=1
  fi
}

pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n 1
}

# The X11 side (native build): a window found by its class, its title and rectangle.
#   x_find <class>              prints the id of the first visible window of the class
#   x_title <id> <text>         waits up to 20 s for that title; a failure ends the drive
#   x_rect <id>                 prints "l t r b" of the window in root coordinates (needs $xwin,
#                               the helper; xdotool's position is off by the frame under a
#                               window manager)
x_find() {
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

x_title() {
  got=""
  for _ in $(seq 200); do
    got=$(xdotool getwindowname "$1" 2>/dev/null)
    [ "$got" = "$2" ] && { echo "ok: title: $got"; return 0; }
    sleep 0.1
  done
  fail "title \"$got\", expected \"$2\""
}

x_rect() { "$xwin" rect "$1"; }

# ztSurfCl's picture, from screenshots of the client at (l, t):
#   surface_checks <a.png> <b.png> <l> <t>   512 x 512, two shots apart in time
#   stretch_checks <c.png> <l> <t>           the client 1024 x 512: stretched twice as wide
px() { pixel "$1" $(($2 + $4)) $(($3 + $5)); }  # <png> <l> <t> <x> <y>
surface_checks() {
  # Bottom half: the start-up gradient {x, y, 0}, red in the first byte, blue in the third.
  check_rgb "pixel (100, 300)" "$(px "$1" "$3" "$4" 100 300)" "100 44 0"
  check_rgb "pixel (300, 400)" "$(px "$1" "$3" "$4" 300 400)" "44 144 0"
  check_rgb "pixel (5, 511)" "$(px "$2" "$3" "$4" 5 511)" "5 255 0"
  # Top half: red and green as below, blue animated.
  set -- "$@" $(px "$1" "$3" "$4" 300 200)
  check_rgb "pixel (300, 200) red and green" "$5 $6 0" "44 200 0"
  changed=$(compare -metric AE -extract "512x256+$3+$4" "$1" "$2" null: 2>&1)
  if [ "${changed:-0}" -gt 1000 ] 2>/dev/null; then
    echo "ok: top half changed in $changed pixels"
  else
    echo "FAIL: top half changed in \"$changed\" pixels"
    status=1
  fi
  same=$(compare -metric AE -extract "512x256+$3+$(($4 + 256))" "$1" "$2" null: 2>&1)
  check "bottom half unchanged" "$same" 0
}
stretch_checks() {  # client x 2k shows surface column k
  check_rgb "stretched pixel (200, 300)" "$(px "$1" "$2" "$3" 200 300)" "100 44 0"
  check_rgb "stretched pixel (800, 300)" "$(px "$1" "$2" "$3" 800 300)" "144 44 0"
  check_rgb "stretched pixel (601, 400)" "$(px "$1" "$2" "$3" 601 400)" "44 144 0"
}

# shrink_checks <png> <l> <t> <w> <h> [footprint]: the client w x h, smaller than the surface,
# shows it by nearest neighbour, compared pixel by pixel over the bottom half (the start-up
# gradient, which does not change). Client pixel (x, y) must be surface pixel
# (x * 512 / w, y * 512 / h), the X11 build's rule; with "footprint", any one surface pixel
# inside the client pixel's footprint, unblended (GDI's own sampling phase).
shrink_checks() {
  convert "$1" -crop "$4x$5+$2+$3" -depth 8 txt:- | awk -v w="$4" -v h="$5" -v fp="$6" -v t="$tol" -F '[,:() ]+' '
    function fits(v, i, d,   s, hi) {  # a source index of value v (mod 256) for client index i
      s = int(i * 512 / d)
      hi = fp ? int(((i + 1) * 512 - 1) / d) : s
      for (; s <= hi; s++) if (v - s % 256 <= t && s % 256 - v <= t) return 1
      return 0
    }
    NR > 1 {
      if (int(($2 + 1) * 512 / h) <= 256) next  # the footprint reaches the animated top half
      n++
      if (!fits($3, $1, w) || !fits($4, $2, h) || $5 > t) {
        if (bad < 5) printf "  client (%d, %d): %d %d %d, expected %d %d 0\n", $1, $2, $3, $4, $5, int($1 * 512 / w) % 256, int($2 * 512 / h) % 256
        bad++
      }
    }
    END { printf "%d %d\n", n, bad }' > "$work/shrink"
  set -- $(tail -n 1 "$work/shrink")
  if [ "${1:-0}" -gt 0 ] && [ "$2" = 0 ]; then
    echo "ok: shrunk by nearest neighbour: $1 pixels compared"
  else
    echo "FAIL: shrunk picture: $2 of $1 pixels differ from nearest neighbour"
    sed '$d' "$work/shrink"
    status=1
  fi
}

# The end of a drive: the program ends with exit code 0 once closed.
#   wine_close <wine-run> <ztdriver> <class>   a real click on the caption's close button
#   x_close <xwin helper> <id>                 the window manager's close request
wait_exit() {
  wait "$pid"
  rc=$? pid=""
  check "exit code" "$rc" 0
}
wine_close() {
  set -- $("$1" "$2" closebutton "$3" 2>/dev/null | tr -d '\r' | sed -n 's/^closebutton: //p')
  [ $# = 2 ] || fail "no close button"
  xdotool mousemove "$1" "$2" click 1
  wait_exit
}
x_close() {
  "$1" close "$2"
  wait_exit
}
