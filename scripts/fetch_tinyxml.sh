#!/usr/bin/env bash
# Fetches Debian's tinyxml source package (with Debian's patches applied by dpkg-source)
# into third_party/tinyxml/src, then applies our own fixes from third_party/tinyxml/patches.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dest="$top/third_party/tinyxml"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
( cd "$work" && apt-get source -qq tinyxml >/dev/null 2>&1 )
srcdir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'tinyxml-*' | head -n1)
[ -n "$srcdir" ] || { echo "fetch_tinyxml: apt-get source tinyxml gave no source tree" >&2; exit 1; }
rm -rf "$dest/src.tmp"
mkdir -p "$dest"
cp -r "$srcdir" "$dest/src.tmp"
for p in "$dest"/patches/*.patch; do
  [ -e "$p" ] || continue
  patch -d "$dest/src.tmp" -p1 --forward --quiet < "$p"
done
rm -rf "$dest/src"
mv "$dest/src.tmp" "$dest/src"
echo "fetch_tinyxml: sources in $dest/src"
