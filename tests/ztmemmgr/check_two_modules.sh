#!/bin/sh
# Runs the two-module program in a directory of its own: it ends with 0 and leaves two reports,
# zt_mmgr_0x<address>.log (as many digits as a pointer has), with different addresses and no leaks.
# Usage: check_two_modules.sh <wine-run> <program> <pointer bits>
emu=$1 prog=$2 digits=$(($3 / 4))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$emu" "$prog" > out 2> err
rc=$?
fail=0
[ "$rc" = 0 ] || { echo "FAIL: exit status $rc"; fail=1; }
ls zt_mmgr_*.log > reports 2> /dev/null
grep -qvx "zt_mmgr_0x[0-9a-f]\\{$digits\\}\\.log" reports && { echo "FAIL: unexpected report names:"; cat reports; fail=1; }
[ "$(wc -l < reports)" = 2 ] || { echo "FAIL: expected two reports:"; cat reports; fail=1; }
# Each module counted its own blocks: at least the six of every operator form, all released.
count() { sed -n "s/^| *$1 | \([0-9]*\) .*/\1/p" "$2"; }
for f in $(cat reports); do
  tr -d '\r' < "$f" > report
  grep -q '!' report && { echo "FAIL: $f shows leaks:"; cat report; fail=1; }
  allocs=$(count 'Total number of allocations' report)
  deallocs=$(count 'Total number of deallocations' report)
  [ "${allocs:-0}" -ge 6 ] && [ "$allocs" = "$deallocs" ] ||
    { echo "FAIL: $f counts $allocs allocation(s), $deallocs release(s):"; cat report; fail=1; }
done
exit $fail
