#!/bin/sh
# Checks that the log library exports exactly BindAppLog and SomeDllFunc, undecorated.
#   check_exports.sh pe <objdump> ztLogDll.dll     (also: ordinal base 1, two ordinals)
#   check_exports.sh elf <nm> libztLogDll.so
kind=$1 tool=$2 lib=$3
case "$kind" in
  pe)
    dump=$("$tool" -p "$lib") || exit 1
    echo "$dump" | grep -Eq '^Ordinal Base[[:space:]]+1$' || { echo "ordinal base is not 1"; exit 1; }
    names=$(echo "$dump" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
    ;;
  elf)
    names=$("$tool" -D --defined-only "$lib" | awk '{print $3}') || exit 1
    ;;
esac
expected='BindAppLog
SomeDllFunc'
names=$(echo "$names" | sort)
if [ "$names" != "$expected" ]; then
  echo "exports of $lib:"; echo "$names"; exit 1
fi
echo "exports: $(echo $names)"
