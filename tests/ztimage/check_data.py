#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Rebuilds the data files of the demonstration programs with the project's tools and checks
that they come out byte for byte as committed. Usage: check_data.py ROOT WORKDIR
"""
import filecmp
import os
import subprocess
import sys


def main():
    root, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    py = sys.executable
    subprocess.run([py, os.path.join(root, "tools/mktga.py"), work], check=True)
    subprocess.run([py, os.path.join(root, "tools/pcf2bmf.py"),
                    "/usr/share/fonts/X11/misc/6x12.pcf.gz", os.path.join(work, "bringn12.bmf")],
                   check=True)
    failures = 0
    for folder, name in (("ztTgaLdr", "test_rgb.tga"), ("ztTgaLdr", "test_rgba.tga"),
                         ("ztBmfFnt", "bringn12.bmf")):
        committed = os.path.join(root, "demos", folder, name)
        if not filecmp.cmp(committed, os.path.join(work, name), shallow=False):
            print(f"{committed} differs from what the tools make now")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
