#!/bin/sh
# Checks that the log library exports exactly BindAppLog and SomeDllFunc, undecorated; a DLL as
# ordinals 1 and 2 (ordinal base 1), in 32- and 64-bit builds alike.
#   check_exports.sh pe <objdump> ztLogDll.dll
#   check_exports.sh elf <nm> libztLogDll.so
kind=$1 tool=$2 lib=$3
case "$kind" in
  pe)
    dump=$("$tool" -p "$lib") || exit 1
    echo "$dump" | grep -Eq '^Ordinal Base[[:space:]]+1$' || { echo "ordinal base is not 1"; exit 1; }
    # "[   0] BindAppLog": the ordinal less the base, and the name.
    names=$(echo "$dump" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
            sed -n 's/^[[:space:]]*\[ *\([0-9]*\)\] /\1 /p' | awk '{print $1 + 1, $2}')
    expected='1 BindAppLog
2 SomeDllFunc'
    ;;
  elf)
    names=$("$tool" -D --defined-only "$lib" | awk '{print $3}') || exit 1
    expected='BindAppLog
SomeDllFunc'
    ;;
esac
names=$(echo "$names" | sort)
if [ "$names" != "$expected" ]; then
  echo "exports of $lib:"; echo "$names"; exit 1
fi
echo "exports: $(echo $names)"
