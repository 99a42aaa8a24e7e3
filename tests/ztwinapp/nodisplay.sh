#!/bin/sh
# SPDX-License-Identifier: Zlib
# The native windowed programs without a display: each says so in one line on standard error,
# prints nothing else and ends with exit code 1 (not by a signal). Both ways of having none:
# DISPLAY unset, and a display that is not there.
# Usage: nodisplay.sh <program>...
status=0
err=$(mktemp)
out=$(mktemp)
trap 'rm -f "$err" "$out"' EXIT
for prog in "$@"; do
  name=$(basename "$prog")
  for display in "" ":4711"; do
    if [ -n "$display" ]; then
      want="$name: cannot open display \"$display\""
      DISPLAY=$display timeout 20 "$prog" > "$out" 2> "$err" < /dev/null
    else
      want="$name: cannot open display (DISPLAY is not set)"
      env -u DISPLAY timeout 20 "$prog" > "$out" 2> "$err" < /dev/null
    fi
    rc=$?
    got=$(cat "$err")
    if [ "$rc" = 1 ] && [ "$got" = "$want" ] && [ ! -s "$out" ]; then
      echo "ok: $name, DISPLAY '$display': exit code 1, \"$got\""
    else
      echo "FAIL: $name, DISPLAY '$display': exit code $rc, standard error:"
      cat "$err"
      [ -s "$out" ] && { echo "standard output:"; cat "$out"; }
      status=1
    fi
  done
done
exit $status
