#!/bin/sh
# SPDX-License-Identifier: Zlib
# Runs a windowed drive on a virtual display of its own, started with further Xvfb options.
# Usage: own_display.sh <xvfb.sh> "<Xvfb options>" <drive> <args>...
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
xvfb=$1 opts=$2
shift 2
state=$(mktemp -d)
DISPLAY=$(ZT_XVFB_ARGS=$opts "$xvfb" start "$state") || { echo "FAIL: no virtual display"; exit 1; }
export DISPLAY
sh "$@"
rc=$?
"$xvfb" stop "$state"
rm -rf "$state"
exit $rc
