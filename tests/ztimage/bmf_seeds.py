#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Writes fuzzing seeds for the BMF font at the ends of its fields: the longest palette and info
text, all 255 glyph records with the extreme offsets, advance and add-space, glyphs of 255 x 255
pixels, a glyph count past the records present and a pixel past the palette.
Usage: bmf_seeds.py OUTDIR
"""
import os
import random
import struct
import sys


def font(glyphs, line_height=12, add_space=0, palette=b"\x3f\x00\x00", info=b"", count=None):
    """glyphs: (code, w, h, x, y, advance, pixels); count overrides the stored glyph count."""
    out = struct.pack("<IBBBBb3sB3sB", 0x1AD5E6E1, 17, line_height, 0, 0, add_space, b"\0" * 3, 0,
                      b"\0" * 3, len(palette) // 3)
    out += palette + bytes([len(info)]) + info
    out += bytes([len(glyphs) if count is None else count, 0])
    for code, w, h, x, y, advance, pixels in glyphs:
        assert len(pixels) == w * h
        out += struct.pack("<BBBbbB", code, w, h, x, y, advance) + pixels
    return out


def main():
    outdir = sys.argv[1]
    rng = random.Random(17)
    os.makedirs(outdir, exist_ok=True)
    palette = bytes(rng.randrange(64) for _ in range(3 * 255))
    small = []
    for code in range(1, 256):
        w, h = code % 4, code % 3
        x, y = (-128, 127, 0, -1)[code % 4], (127, -128, -1, 0)[code % 4]
        small.append((code, w, h, x, y, (255, 0, 1)[code % 3],
                      bytes(rng.randrange(256) for _ in range(w * h))))
    big = [(code, 255, 255, x, y, 255, bytes(rng.randrange(256) for _ in range(255 * 255)))
           for code, x, y in ((65, -128, -128), (10, 0, 0), (66, 127, 127))]
    seeds = {
        "extremes.bmf": font(small, 255, -128, palette, b"i" * 255),
        "big_glyphs.bmf": font(big, 255, 127, palette),
        "count_past_records.bmf": font(small[:3], count=255),
        "colour_past_palette.bmf": font([(65, 2, 1, 0, 0, 3, b"\x01\x02"),
                                         (66, 1, 1, 0, 0, 1, b"\x01")]),
    }
    for name, data in seeds.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
