#!/usr/bin/env bash
# Fetches Debian's tinyxml source package (with Debian's patches applied by dpkg-source)
# into third_party/tinyxml/src, then applies our own fixes from third_party/tinyxml/patches.
# With --hash it only prints the hash of our patches, which it also leaves in src/.zt-patches.
# With a directory argument the patched sources go there instead (CMake's configure step uses
# that for a build folder of its own).
# A copy of the sources without our fixes stays in <src>/.unpatched: TinyXML's own test program
# runs on both. When the patches change, later runs patch that copy again instead of fetching;
# --refetch fetches anew.   Usage: fetch_tinyxml.sh [--hash | [--refetch] [<dest-src-dir>]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
patchdir="$top/third_party/tinyxml"
patches_hash() {
  # Names and contents, in name order, so that a renamed or removed patch counts as a change.
  ( cd "$patchdir" && for p in patches/*.patch; do [ -e "$p" ] && { echo "$p"; cat "$p"; }; done ) |
    sha256sum | cut -d' ' -f1
}
if [ "${1:-}" = --hash ]; then
  patches_hash
  exit 0
fi
refetch=0
if [ "${1:-}" = --refetch ]; then
  refetch=1
  shift
fi
out="${1:-$patchdir/src}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"
# One run at a time for a destination: two builds may configure at once and find it stale.
exec 9>"$out.lock"
flock 9
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$refetch" = 0 ] && [ -f "$out/.unpatched/tinyxml.cpp" ]; then
  srcdir="$work/unpatched"
  cp -r "$out/.unpatched" "$srcdir"
else
  command -v apt-get >/dev/null ||
    { echo "fetch_tinyxml: apt-get is not available (not a Debian-like system)" >&2; exit 1; }
  command -v dpkg-source >/dev/null ||
    { echo "fetch_tinyxml: dpkg-source is missing (Debian package dpkg-dev)" >&2; exit 1; }
  if ! ( cd "$work" && apt-get source -qq tinyxml >"$work/apt.log" 2>&1 ); then
    echo "fetch_tinyxml: 'apt-get source tinyxml' failed:" >&2
    sed 's/^/  /' "$work/apt.log" >&2
    echo "fetch_tinyxml: it needs the Debian source indexes (deb-src); scripts/setup.sh run as root adds them" >&2
    exit 1
  fi
  srcdir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'tinyxml-*' | head -n1)
  [ -n "$srcdir" ] || { echo "fetch_tinyxml: apt-get source tinyxml gave no source tree" >&2; exit 1; }
fi
rm -rf "$out.tmp"
cp -r "$srcdir" "$out.tmp"
cp -r "$srcdir" "$out.tmp/.unpatched"
for p in "$patchdir"/patches/*.patch; do
  [ -e "$p" ] || continue
  patch -d "$out.tmp" -p1 --forward --quiet --no-backup-if-mismatch < "$p" ||
    { echo "fetch_tinyxml: $(basename "$p") does not apply" >&2; exit 1; }
done
patches_hash > "$out.tmp/.zt-patches"
rm -rf "$out"
mv "$out.tmp" "$out"
echo "fetch_tinyxml: sources in $out"
