#!/bin/sh
# Runs flush_at_trap in each of its modes with standard output redirected to a file and checks
# that the program ended at the trap with its line written.
# Usage: check_flush.sh <emulator or none> <program> <trap exit status>
emu=${1#none} prog=$2 trap_rc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
# The huge allocation is to fail as the system allocator fails, not stop the sanitizer.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:allocator_may_return_null=1"
cd "$work" || exit 1
fail=0
for mode in leak release alloc; do
  if [ -n "$emu" ]; then "$emu" "$prog" $mode > out 2> err; else "$prog" $mode > out 2> err; fi
  rc=$?
  [ "$rc" = "$trap_rc" ] || { echo "FAIL: $mode: exit status $rc, expected $trap_rc"; cat err; fail=1; }
  # Where Wine starts its debugger (not under our wine-run), its notice of the trap follows on
  # standard output.
  line=$(head -n 1 out | tr -d '\r')
  [ "$line" = "printed before the $mode trap" ] ||
    { echo "FAIL: $mode: standard output lost, it begins with: '$line'"; fail=1; }
done
exit $fail
