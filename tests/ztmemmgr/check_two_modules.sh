#!/bin/sh
# Runs the two-module program in a directory of its own: it ends with 0 and leaves two reports,
# zt_mmgr_0x<address>.log, with different addresses and no leaks.
# Usage: check_two_modules.sh <wine-run> <program>
emu=$1 prog=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$emu" "$prog" > out 2> err
rc=$?
fail=0
[ "$rc" = 0 ] || { echo "FAIL: exit status $rc"; fail=1; }
ls zt_mmgr_*.log > reports 2> /dev/null
grep -qvx 'zt_mmgr_0x[0-9a-f]\{8\}\.log' reports && { echo "FAIL: unexpected report names:"; cat reports; fail=1; }
[ "$(wc -l < reports)" = 2 ] || { echo "FAIL: expected two reports:"; cat reports; fail=1; }
for f in $(cat reports); do
  tr -d '\r' < "$f" | grep -q '!' && { echo "FAIL: $f shows leaks:"; cat "$f"; fail=1; }
done
exit $fail
