#!/bin/sh
# SPDX-License-Identifier: Zlib
# Drives ztDll under Wine on the virtual display: the message box captioned "user32.dll" must
# show the text "MessageBoxA - Hello World!" with an OK button only; it is answered OK from
# outside, and the program must then exit with 0 and print nothing.
# Usage: drive_ztdll.sh <wine-run> <ztDll.exe> <ztdriver.exe>
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
emu=$1 prog=$2 driver=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

printf '%s\n' 'button: OK' 'text: MessageBoxA - Hello World!' 'answered: ok' > "$work/box.expected"

"$emu" "$prog" > "$work/out" 2> "$work/err" &
pid=$!
"$emu" "$driver" buttons user32.dll 30000 dialog user32.dll ok 30000 gone user32.dll 10000 \
  > "$work/box" 2> "$work/driver.err"
drc=$?
wait "$pid"
rc=$?
tr -d '\r' < "$work/box" > "$work/box.lf"
if [ "$drc" != 0 ] || ! cmp -s "$work/box.lf" "$work/box.expected"; then
  echo "FAIL: the message box differs (driver exit code $drc)"
  diff "$work/box.expected" "$work/box.lf"
  fail=1
fi
if [ -s "$work/out" ]; then
  echo "FAIL: standard output not empty:"
  cat "$work/out"
  fail=1
fi
if [ "$rc" != 0 ]; then
  echo "FAIL: exit code $rc, expected 0"
  cat "$work/err"
  fail=1
fi
[ "$fail" = 0 ] && echo "ztDll showed its message box and exited with 0"
exit $fail
