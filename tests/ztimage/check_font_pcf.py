#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Compares the printable ASCII range as BmfFnt_t draws it with our font (through bmfdump) with
ImageMagick's own rendering of the PCF font the BMF file was converted from. Both pictures are
cut to their ink box and must match pixel for pixel.
Usage: check_font_pcf.py WORKDIR BMFDUMP FONT.bmf FONT.pcf[.gz] [EMULATOR]
"""
import os
import subprocess
import sys


def bits(pbm):
    """Rows of 0/1 from a plain PBM."""
    tokens = pbm.split()
    assert tokens[0] == b"P1"
    w, h = int(tokens[1]), int(tokens[2])
    flat = b"".join(tokens[3:]).decode()
    return [flat[y * w:(y + 1) * w] for y in range(h)]


def trimmed(path):
    out = subprocess.run(["convert", path, "-trim", "+repage", "-compress", "none", "pbm:-"],
                         check=True, capture_output=True).stdout
    return bits(out)


def main():
    work, dump, bmf, pcf = sys.argv[1:5]
    emu = sys.argv[5:6] if len(sys.argv) > 5 and sys.argv[5] else []
    os.makedirs(work, exist_ok=True)
    text = "".join(chr(c) for c in range(32, 127))
    ours = os.path.join(work, "bmf_ascii.pbm")
    subprocess.run(emu + [dump, bmf, ours], check=True, capture_output=True)
    theirs = os.path.join(work, "pcf_ascii.pbm")
    # label: interprets '%' and '\' escapes; doubled, they stand for themselves.
    label = text.replace("\\", "\\\\").replace("%", "%%")
    subprocess.run(["convert", "-font", pcf, "-pointsize", "12", "+antialias", "label:" + label,
                    theirs], check=True, capture_output=True)
    a, b = trimmed(ours), trimmed(theirs)
    if a == b:
        print(f"{len(text)} glyphs, {len(a[0])} x {len(a)} pixels: identical")
        return 0
    print(f"ours {len(a[0]) if a else 0} x {len(a)}, ImageMagick {len(b[0]) if b else 0} x {len(b)}")
    for ra, rb in zip(a, b):
        print(ra.replace("0", ".").replace("1", "o"))
        print(rb.replace("0", ".").replace("1", "#"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
