#!/bin/sh
# SPDX-License-Identifier: Zlib
# Drives ztAssert under Wine on the virtual display. Run 1 answers the four reports No from
# outside, checks each report's text and then the whole standard output and exit code 0. Run 2
# answers the first report Yes: with no debugger attached, the trap ends the program there.
# Usage: drive_ztassert.sh <wine-run> <ztAssert.exe> <ztdriver.exe> <main.cpp> <expected stdout>
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
emu=$1 prog=$2 driver=$3 src=$4 expected=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

rule='------------------------------------        '
report() {  # <message> <line>
  printf 'text: %s\n' "ZORT' ASSERT WARNING" "$rule" "msg:	$1" 'exp:	!Local_t::Test()' 'func:	main' \
    'file:	main.cpp' "line:	$2" "$rule" 'Would you like to debug now?'
  printf 'answered: no\n'
}
line_of() { grep -n "$1" "$src" | head -n 1 | cut -d: -f1; }
{
  report - "$(line_of 'ZT_ASSERT(!Local_t::Test())')"
  report 'Problem description...' "$(line_of 'ZT_ASSERT_MSG(!Local_t::Test()')"
  report - "$(line_of 'ZT_VERIFY(!Local_t::Test())')"
  report 'Problem description...' "$(line_of 'ZT_VERIFY_MSG(!Local_t::Test()')"
} > "$work/dialogs.expected"

# Run 1: No to every report.
"$emu" "$prog" > "$work/out" 2> "$work/err" &
pid=$!
box="ASSERT WARNING"
"$emu" "$driver" dialog "$box" no 30000 dialog "$box" no 30000 dialog "$box" no 30000 \
  dialog "$box" no 30000 > "$work/dialogs" 2> "$work/driver.err"
drc=$?
wait "$pid"
rc=$?
tr -d '\r' < "$work/dialogs" > "$work/dialogs.lf"
tr -d '\r' < "$work/out" > "$work/out.lf"
if [ "$drc" != 0 ] || ! cmp -s "$work/dialogs.lf" "$work/dialogs.expected"; then
  echo "FAIL: the reports differ (driver exit code $drc)"
  diff "$work/dialogs.expected" "$work/dialogs.lf"
  fail=1
fi
if ! cmp -s "$work/out.lf" "$expected"; then
  echo "FAIL: standard output differs"
  diff "$expected" "$work/out.lf"
  fail=1
fi
if [ "$rc" != 0 ]; then
  echo "FAIL: exit code $rc, expected 0"
  fail=1
fi

# Run 2: Yes to the first report ends the program at the trap: seven lines and the eighth.
"$emu" "$prog" > "$work/out2" 2> "$work/err2" &
pid=$!
"$emu" "$driver" dialog "$box" yes 30000 > "$work/dialogs2" 2>&1
wait "$pid"
rc=$?
lines=$(tr -d '\r' < "$work/out2" | grep -c -E '^(Local_t::Test\(\)|---)$')
if [ "$rc" = 0 ] || [ "$lines" != 8 ]; then
  echo "FAIL: after Yes the program exited with $rc after $lines lines (expected a trap after 8)"
  fail=1
fi
echo "run 2 (Yes) exit code: $rc"
exit $fail
