#!/bin/sh
# Runs the trap-site program under gdb (batch mode): the trap must stop in CheckingFunction
# (the top frame), and continuing must run the program to its normal end.
# Usage: check_trapsite.sh <gdb> <program>
gdb=$1
prog=$2
out=$("$gdb" -batch -nx -iex 'set debuginfod enabled off' -ex run -ex 'bt 1' -ex continue \
      --args "$prog" 2>&1)
echo "$out"
top=$(printf '%s\n' "$out" | grep -m1 '^#0 ')
case "$top" in
  *" CheckingFunction ("*) ;;
  *) echo "FAIL: the trap stopped in: $top"; exit 1 ;;
esac
printf '%s\n' "$out" | grep -q 'went on after the trap' || { echo "FAIL: did not go on"; exit 1; }
printf '%s\n' "$out" | grep -q 'exited normally' || { echo "FAIL: no normal end"; exit 1; }
echo PASS
