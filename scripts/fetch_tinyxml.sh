#!/usr/bin/env bash
# Fetches Debian's tinyxml source package (with Debian's patches applied by dpkg-source)
# into third_party/tinyxml/src, then applies our own fixes from third_party/tinyxml/patches.
# A copy of the sources without our fixes stays in src/.unpatched: TinyXML's own test program
# is run on both, and later runs patch that copy again instead of fetching (--refetch fetches).
# With --hash it only prints the hash of our patches, which it also leaves in src/.zt-patches.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dest="$top/third_party/tinyxml"
patches_hash() {
  # Names and contents, in name order, so that a renamed or removed patch counts as a change.
  ( cd "$dest" && for p in patches/*.patch; do [ -e "$p" ] && { echo "$p"; cat "$p"; }; done ) |
    sha256sum | cut -d' ' -f1
}
if [ "${1:-}" = --hash ]; then
  patches_hash
  exit 0
fi
mkdir -p "$dest"
# One run at a time: two builds may configure at once and both find the sources stale.
exec 9>"$dest/.fetch.lock"
flock 9
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" != --refetch ] && [ -f "$dest/src/.unpatched/tinyxml.cpp" ]; then
  srcdir="$work/unpatched"
  cp -r "$dest/src/.unpatched" "$srcdir"
else
  ( cd "$work" && apt-get source -qq tinyxml >/dev/null 2>&1 )
  srcdir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'tinyxml-*' | head -n1)
  [ -n "$srcdir" ] || { echo "fetch_tinyxml: apt-get source tinyxml gave no source tree" >&2; exit 1; }
fi
rm -rf "$dest/src.tmp"
cp -r "$srcdir" "$dest/src.tmp"
cp -r "$srcdir" "$dest/src.tmp/.unpatched"
for p in "$dest"/patches/*.patch; do
  [ -e "$p" ] || continue
  patch -d "$dest/src.tmp" -p1 --forward --quiet --no-backup-if-mismatch < "$p" ||
    { echo "fetch_tinyxml: $(basename "$p") does not apply" >&2; exit 1; }
done
patches_hash > "$dest/src.tmp/.zt-patches"
rm -rf "$dest/src"
mv "$dest/src.tmp" "$dest/src"
echo "fetch_tinyxml: sources in $dest/src"
