#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Installs, with apt, what the builds and their tests need, and fetches the TinyXML
# sources. Idempotent: it installs only what is missing and fetches again only when our TinyXML
# patches changed.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)

# Host packages: compilers, Wine, the virtual display, test and benchmark libraries, the
# documentation and debugging tools the tests run (doxygen, xmllint, gdb, heaptrack), and
# the peers the benchmarks are measured against.
native_pkgs=(
  cmake ninja-build g++ clang libclang-rt-14-dev dpkg-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine64 xvfb xdotool imagemagick x11-apps x11-utils openbox
  googletest libbenchmark-dev
  libsdl2-dev libstb-dev libspdlog-dev libpugixml-dev libx11-dev
  libpixman-1-dev libsdl2-gfx-dev libxext-dev
  fonts-dejavu-core xfonts-base python3
  doxygen libxml2-utils gdb heaptrack
)
i386_pkgs=(wine32:i386)

missing=()
for p in "${native_pkgs[@]}" "${i386_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

src_list=/etc/apt/sources.list.d/zt-src.sources
# The sources are fetched again when our patches changed since they were applied: the fetch
# script leaves the hash of the patches it applied in a stamp file beside the sources.
need_src=0
[ -d "$top/third_party/tinyxml/src" ] || need_src=1
if [ "$need_src" = 0 ] && [ "$("$top/scripts/fetch_tinyxml.sh" --hash)" != \
     "$(cat "$top/third_party/tinyxml/src/.zt-patches" 2>/dev/null)" ]; then
  need_src=1
fi

if [ ${#missing[@]} -eq 0 ] && [ "$need_src" = 1 ]; then
  # Only the TinyXML sources: apt-get source needs neither root nor an update where the source
  # indexes are there already.
  echo "setup: every package is installed; only the TinyXML sources are missing (or our patches changed)"
  echo "setup: fetching them (apt-get source tinyxml) and applying our patches ..."
  if "$top/scripts/fetch_tinyxml.sh"; then
    need_src=0
  elif [ "$(id -u)" != 0 ]; then
    echo "setup: run this script as root (sudo $0): it adds Debian's source indexes (deb-src) and fetches them" >&2
    exit 1
  fi
fi

if [ ${#missing[@]} -gt 0 ] || [ "$need_src" = 1 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "setup: these packages are missing: ${missing[*]}" >&2
    [ "$need_src" = 1 ] && echo "setup: and the TinyXML sources are not fetched yet, or our patches changed" >&2
    echo "setup: run this script as root (sudo $0) to install them, or install them yourself:" >&2
    echo "  sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  updated=0
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: adding the i386 architecture (for 32-bit Wine)"
    dpkg --add-architecture i386
  fi
  if [ ! -f "$src_list" ]; then
    # apt-get source needs source indexes; add them next to the binary ones.
    echo "setup: adding Debian's source indexes ($src_list)"
    sed -n 's/^Types: deb$/Types: deb-src/;p' /etc/apt/sources.list.d/debian.sources > "$src_list" 2>/dev/null || true
    [ -s "$src_list" ] || printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' > "$src_list"
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: apt-get update (reading the package lists, may take a minute) ..."
    apt-get update -qq; updated=1
    echo "setup: installing ${#missing[@]} package(s): ${missing[*]} (may take several minutes) ..."
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  if [ "$need_src" = 1 ]; then
    if [ "$updated" = 0 ]; then
      echo "setup: apt-get update (reading the package lists for the source indexes) ..."
      apt-get update -qq
    fi
    echo "setup: fetching the TinyXML sources (apt-get source tinyxml) and applying our patches ..."
    "$top/scripts/fetch_tinyxml.sh"
  fi
fi
echo "setup: everything is installed"
