#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Writes fuzzing seeds wider than the demonstration samples: rows long enough for the loader's
widest conversion blocks and a tail beside them, in both depths and both row orders, one with an
image ID; and the ends of the 16-bit fields: a row and a column of 65535 pixels, a header that
promises 65535 x 65535 pixels without them, and the longest image ID and colour map ahead of the
pixels. Usage: tga_seeds.py ROOT OUTDIR
"""
import os
import random
import struct
import sys


def raw_tga(width, height, depth, pixels, image_id=b"", cmap_len=0, cmap_bits=0, desc=0):
    """A true-colour header written field by field (the writer has no colour map), then the rest."""
    cmap = b"\x5a" * (cmap_len * ((cmap_bits + 7) // 8))
    return (struct.pack("<BBBHHBHHHHBB", len(image_id), 1 if cmap_len else 0, 2, 0, cmap_len,
                        cmap_bits, 0, 0, width, height, depth, desc) + image_id + cmap + pixels)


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
    extremes = {
        "row_65535.tga": raw_tga(65535, 1, 24, rng.randbytes(65535 * 3), desc=0x20),
        "column_65535.tga": raw_tga(1, 65535, 32, rng.randbytes(65535 * 4)),
        "promises_65535x65535.tga": raw_tga(65535, 65535, 32, rng.randbytes(64)),
        "longest_id_and_map.tga": raw_tga(3, 2, 24, rng.randbytes(18), b"i" * 255, 65535, 32),
    }
    for name, data in extremes.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
