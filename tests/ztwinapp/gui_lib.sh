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

pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n 1
}

# The X11 side (native build): a window found by its class, its title and rectangle.
#   x_find <class>              prints the id of the first visible window of the class
#   x_title <id> <text>         waits up to 20 s for that title; a failure ends the drive
#   x_rect <id>                 prints "l t r b" of the window in root coordinates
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

x_rect() {
  xdotool getwindowgeometry "$1" |
    sed -n 's/.*Position: \([-0-9]*\),\([-0-9]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' |
    tr '\n' ' ' | { read -r x y w h; echo "$x $y $((x + w)) $((y + h))"; }
}
