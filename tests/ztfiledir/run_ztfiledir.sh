#!/bin/sh
# SPDX-License-Identifier: Zlib
# Runs ztFileDir in a fresh directory S holding a known tree: one file per directory, so that the
# listing's order is fixed whatever the platform's enumeration order, and a link to a parent
# that the listing must not follow. Compares the whole standard output with the expected
# listing, in which @S@ stands for S as the program names it, and the exit code with 0; then
# runs it again, where dir1 and dir2 exist already.
# Usage: run_ztfiledir.sh <ztFileDir> <expected> [<emulator>]
prog=$1 expected=$2 emu=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/S"
mkdir -p "$tree/s/t"
echo a > "$tree/a.txt"
echo b > "$tree/s/b.txt"
echo c > "$tree/s/t/c.txt"
ln -s .. "$tree/s/t/up"

if [ -n "$emu" ]; then
  dir=$(cd "$tree" && "$emu" winepath -w "$tree" 2>/dev/null | tr -d '\r')
  case "$dir" in *\\) ;; *) dir="$dir\\" ;; esac
else
  dir="$tree/"
fi
# The expected text with S filled in (sed replacement text needs its backslashes doubled).
esc=$(printf '%s' "$dir" | sed 's/[\\&|]/\\&/g')
sed "s|@S@|$esc|g" "$expected" > "$work/expected"

fail=0
for run in 1 2; do
  (cd "$tree" && $emu "$prog" > "$work/out" 2> "$work/err")
  rc=$?
  tr -d '\r' < "$work/out" > "$work/out.lf"
  if ! cmp -s "$work/out.lf" "$work/expected"; then
    echo "FAIL (run $run): standard output differs"
    diff "$work/expected" "$work/out.lf"
    cat "$work/err"
    fail=1
  fi
  if [ "$rc" != 0 ]; then
    echo "FAIL (run $run): exit code $rc, expected 0"
    fail=1
  fi
  if [ ! -d "$tree/dir1/dir2" ]; then
    echo "FAIL (run $run): dir1/dir2 was not created"
    fail=1
  fi
done
[ "$fail" = 0 ] && echo "ztFileDir output matches (2 runs)"
exit $fail
