#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Writes the two 3 x 3 sample images of the ztTgaLdr program: test_rgb.tga (24 bits) and
test_rgba.tga (32 bits), uncompressed true-colour TGA files (image type 2).

By default test_rgb.tga is stored bottom row first and test_rgba.tga top row first, so the
samples cover both row orders; --swap-orders stores each the other way round, --id adds an
image ID field. Usage: tools/mktga.py [--swap-orders] [--id TEXT] OUTDIR
"""
import argparse
import os
import struct

WHITE, RED, GREEN, BLUE, BLACK = (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0)

# Rows from the top, pixels as (red, green, blue) or (red, green, blue, alpha).
RGB_ROWS = [[WHITE, RED, WHITE], [WHITE, GREEN, WHITE], [BLACK, BLUE, BLACK]]
RGBA_ROWS = [[c + (a,) for c, a in zip(row, (63, 255, 127))] for row in RGB_ROWS]


def tga(rows, top_first, image_id=b""):
    """The bytes of a TGA file holding rows (top row first) of RGB or RGBA pixels."""
    height, width, channels = len(rows), len(rows[0]), len(rows[0][0])
    depth = channels * 8
    alpha_bits = 8 if channels == 4 else 0
    descriptor = alpha_bits | (0x20 if top_first else 0)
    header = struct.pack("<BBBHHBHHHHBB", len(image_id), 0, 2, 0, 0, 0, 0, 0,
                         width, height, depth, descriptor)
    stored = rows if top_first else list(reversed(rows))
    pixels = bytearray()
    for row in stored:
        for px in row:
            pixels += bytes((px[2], px[1], px[0]) + tuple(px[3:]))  # stored B, G, R (, A)
    return header + image_id + bytes(pixels)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("outdir")
    ap.add_argument("--swap-orders", action="store_true")
    ap.add_argument("--id", default="")
    args = ap.parse_args()
    rgb_top = args.swap_orders
    rgba_top = not args.swap_orders
    image_id = args.id.encode("ascii")
    os.makedirs(args.outdir, exist_ok=True)
    for name, rows, top in (("test_rgb.tga", RGB_ROWS, rgb_top),
                            ("test_rgba.tga", RGBA_ROWS, rgba_top)):
        with open(os.path.join(args.outdir, name), "wb") as f:
            f.write(tga(rows, top, image_id))


if __name__ == "__main__":
    main()
