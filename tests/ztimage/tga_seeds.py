#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Writes fuzzing seeds wider than the demonstration samples: rows long enough for the loader's
widest conversion blocks and a tail beside them, in both depths and both row orders, one with an
image ID. Usage: tga_seeds.py ROOT OUTDIR
"""
import os
import random
import sys


def main():
    root, outdir = sys.argv[1], sys.argv[2]
    sys.path.insert(0, os.path.join(root, "tools"))
    from mktga import tga  # the project's own TGA writer

    rng = random.Random(20)
    os.makedirs(outdir, exist_ok=True)
    for name, width, height, channels, top, image_id in (
            ("wide_rgb.tga", 37, 5, 3, False, b""),
            ("wide_rgba.tga", 21, 6, 4, True, b""),
            ("wide_rgb_id.tga", 70, 2, 3, True, b"seed")):
        rows = [[tuple(rng.randrange(256) for _ in range(channels)) for _ in range(width)]
                for _ in range(height)]
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(tga(rows, top, image_id))


if __name__ == "__main__":
    main()
