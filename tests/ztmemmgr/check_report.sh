#!/bin/sh
# Runs a program that links the memory manager in a directory of its own and checks how it ends
# and the report file it writes.
# Usage: check_report.sh <mode> <emulator or none> <program> <report name> <source> <expected>
#                        <pointer bits> <trap exit status>
# Modes:
#   leaks       prints nothing, writes the report and ends at the breakpoint trap
#   released    prints nothing, writes the report and ends with 0
#   noleaks     ends with 0 and its report shows no leaks (<expected> is not used)
#   unwritable  the report's name is taken by a directory: nothing is written, ends with 0
# In <expected>, @FILE@ stands for the source's site text (right-aligned in 31), @NEWn@ for the
# line of the n-th new-expression of the source (left-aligned in 6), @MAXSIZE@ for the peak size
# of the vector in SomeFunc (152 B with 32-bit pointers, 164 B with 64-bit ones) and @ADDR@ for a
# block address: eight lowercase hexadecimal digits, sixteen with 64-bit pointers, ascending. With
# 64-bit pointers the address column's rules in <expected> are widened by those eight digits.
mode=$1 emu=${2#none} prog=$3 report=$4 src=$5 expected=$6 bits=$7 trap_rc=$8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
# The demonstration program leaks on purpose; where LeakSanitizer is built in it would say so too.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail=0
failed() { echo "FAIL: $*"; fail=1; }

[ "$mode" = unwritable ] && mkdir "$work/$report"
cd "$work" || exit 1
if [ -n "$emu" ]; then "$emu" "$prog" > out 2> err; else "$prog" > out 2> err; fi
rc=$?

# Where Wine starts its debugger (not under our wine-run), it reports an unhandled trap on the
# program's standard output (the address in 8 digits for a 32-bit program, 14 or 16 for a 64-bit
# one); the program's own output is what comes before.
sed '/^0x[0-9a-f]\{8,16\} .*: int[[:space:]]*\$3/,$d' out | tr -d '\r' > out.own
[ -s out.own ] && { failed "the program printed:"; cat out.own; }

# Wine's notice of an unhandled breakpoint on standard error: a trap, whatever the status.
wine_trap() { [ -n "$emu" ] && grep -q 'Unhandled exception 0x80000003' err; }
case $mode in
  leaks)
    [ "$rc" = "$trap_rc" ] || failed "exit status $rc, expected $trap_rc" ;;
  *)
    [ "$rc" = 0 ] && ! wine_trap || failed "exit status $rc, expected 0" ;;
esac

if [ "$mode" = unwritable ]; then
  [ -d "$report" ] && [ -z "$(ls -A "$report")" ] || failed "something was written into $report"
  exit $fail
fi
[ -f "$report" ] || { failed "no report $report"; exit 1; }
tr -d '\r' < "$report" > actual

if [ "$mode" = noleaks ]; then
  grep -qx '|                Number of leaks | 0         |' actual &&
    [ "$(tail -n 2 actual)" = "|              Number of leaks | 0         |
+------------------------------+-----------+" ] || { failed "the report shows leaks:"; cat actual; }
  exit $fail
fi

# The site text of the source path: whole up to 31 characters, else "..." and its last 28.
path=$src
[ ${#path} -gt 31 ] && path="...$(printf '%s' "$path" | tail -c 28)"
file_text=$(printf '%31s' "$path")
if [ "$bits" = 64 ]; then maxsize="164 B"; digits='\{16\}'; else maxsize="152 B"; digits='\{8\}'; fi
maxsize_text=$(printf '%-9s' "$maxsize")
{
  echo "s|@FILE@|$file_text|g"
  echo "s|@MAXSIZE@|$maxsize_text|g"
  [ "$bits" = 64 ] && echo 's/+------------+-----------+$/+--------------------+-----------+/'
  n=0
  grep -n '[=(] *new ' "$src" | cut -d: -f1 | while read -r line; do
    n=$((n + 1))
    echo "s|@NEW$n@|$(printf '%-6s' "$line")|g"
  done
} > subst.sed
sed -f subst.sed "$expected" > expected

# Addresses: checked for their form and order, then compared as @ADDR@.
grep -o "| 0x[0-9a-f]* |" actual | tr -d '| ' > addrs
if [ -s addrs ]; then
  grep -vx "0x[0-9a-f]$digits" addrs > bad_addrs && { failed "malformed addresses:"; cat bad_addrs; }
  prev=-1
  while read -r a; do
    [ $((a)) -gt "$prev" ] || failed "addresses not in ascending order: $(tr '\n' ' ' < addrs)"
    prev=$((a))
  done < addrs
fi
# The rows' order follows the addresses, which the heap chooses: rows are compared as a set, the
# rest line by line.
sed "s/| 0x[0-9a-f]* |/| @ADDR@ |/" actual > actual.cmp
row='^| .* | @ADDR@ | .* |$'
for f in expected actual.cmp; do
  sed "s/$row/@ROW@/" "$f" > "$f.frame"
  grep -x "$row" "$f" | sort > "$f.rows"
done
if ! cmp -s expected.frame actual.cmp.frame || ! cmp -s expected.rows actual.cmp.rows; then
  failed "the report differs from the expected one"
  diff expected actual.cmp
fi
exit $fail
