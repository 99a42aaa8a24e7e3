#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Converts an X11 PCF bitmap font (optionally gzip-compressed) into a BMF font of version 17
for zt::ras::BmfFnt_t.

The project's font bringn12.bmf is made from the public-domain "Fixed" 6x12 font of the X.Org
misc-misc collection as Debian's xfonts-base package installs it:

    tools/pcf2bmf.py /usr/share/fonts/X11/misc/6x12.pcf.gz demos/ztBmfFnt/bringn12.bmf

Every glyph is cut to its ink box; the text origin is the top of the line, so a glyph's y
offset is the font ascent minus the glyph's top above the baseline. The font gets the printable
ASCII range (32 to 126) and an empty glyph for code 10, so that newlines break lines. Glyph
pixels are 0 (transparent) or 1 (palette colour 0, full white).
"""
import argparse
import gzip
import struct

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3

BMF_ID = 0x1AD5E6E1
BMF_VERSION = 17


class Table:
    """One PCF table: its format word and little- or big-endian readers over its bytes."""

    def __init__(self, data, offset):
        self.data = data
        self.pos = offset
        (self.format,) = struct.unpack_from("<I", data, offset)
        self.pos += 4
        self.endian = ">" if self.format & PCF_BYTE_MSB else "<"

    def get(self, fmt):
        values = struct.unpack_from(self.endian + fmt, self.data, self.pos)
        self.pos += struct.calcsize(self.endian + fmt)
        return values if len(values) > 1 else values[0]


def read_pcf(path):
    raw = open(path, "rb").read()
    if raw[:2] == b"\x1f\x8b":
        raw = gzip.decompress(raw)
    if raw[:4] != b"\x01fcp":
        raise SystemExit(f"{path}: not a PCF font")
    (count,) = struct.unpack_from("<I", raw, 4)
    tables = {}
    for i in range(count):
        kind, _fmt, _size, offset = struct.unpack_from("<IIII", raw, 8 + 16 * i)
        tables[kind] = offset

    accel = Table(raw, tables.get(PCF_BDF_ACCELERATORS, tables[PCF_ACCELERATORS]))
    accel.get("8B")  # flags
    ascent, descent = accel.get("ii")

    t = Table(raw, tables[PCF_METRICS])
    metrics = []
    if t.format & PCF_COMPRESSED_METRICS:
        for _ in range(t.get("H")):
            lb, rb, width, asc, desc = (v - 0x80 for v in t.get("5B"))
            metrics.append((lb, rb, width, asc, desc))
    else:
        for _ in range(t.get("I")):
            lb, rb, width, asc, desc, _attr = t.get("hhhhhH")
            metrics.append((lb, rb, width, asc, desc))

    t = Table(raw, tables[PCF_BITMAPS])
    nglyphs = t.get("I")
    offsets = [t.get("I") for _ in range(nglyphs)]
    sizes = [t.get("I") for _ in range(4)]
    pad = 1 << (t.format & 3)
    bits = raw[t.pos:t.pos + sizes[t.format & 3]]
    msb_bit = bool(t.format & PCF_BIT_MSB)
    if ((t.format >> 4) & 3) != 0 and not (t.format & PCF_BYTE_MSB):
        raise SystemExit("scan units above one byte in LSB byte order are not supported")

    def bitmap(i):
        lb, rb, _w, asc, desc = metrics[i]
        w, h = rb - lb, asc + desc
        stride = ((w + 7) // 8 + pad - 1) // pad * pad
        rows = []
        for y in range(h):
            row = []
            for x in range(w):
                byte = bits[offsets[i] + y * stride + x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if msb_bit else (byte >> (x % 8)) & 1
                row.append(bit)
            rows.append(row)
        return rows

    t = Table(raw, tables[PCF_BDF_ENCODINGS])
    min2, max2, min1, max1, _default = t.get("hhhhh")
    span = max2 - min2 + 1
    indices = [t.get("H") for _ in range(span * (max1 - min1 + 1))]

    def glyph_index(code):
        b1, b2 = code >> 8, code & 0xFF
        if not (min1 <= b1 <= max1 and min2 <= b2 <= max2):
            return None
        i = indices[(b1 - min1) * span + (b2 - min2)]
        return None if i == 0xFFFF else i

    return ascent, descent, metrics, bitmap, glyph_index


def crop(rows):
    """The ink box of a bitmap: (left, top, rows cut to it); an empty bitmap gives no rows."""
    ink = [(x, y) for y, r in enumerate(rows) for x, b in enumerate(r) if b]
    if not ink:
        return 0, 0, []
    x0, x1 = min(x for x, _ in ink), max(x for x, _ in ink) + 1
    y0, y1 = min(y for _, y in ink), max(y for _, y in ink) + 1
    return x0, y0, [r[x0:x1] for r in rows[y0:y1]]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("pcf")
    ap.add_argument("bmf")
    ap.add_argument("--info", default="Fixed 6x12 (X.Org misc-misc), public domain; tools/pcf2bmf.py")
    args = ap.parse_args()

    ascent, descent, metrics, bitmap, glyph_index = read_pcf(args.pcf)
    palette = [(63, 63, 63)]
    info = args.info.encode("ascii")
    if len(info) > 255:
        raise SystemExit("info text longer than 255 bytes")

    records = [bytes((10, 0, 0, 0, 0, 0))]  # newline: breaks the line, draws nothing
    for code in range(32, 127):
        i = glyph_index(code)
        if i is None:
            raise SystemExit(f"the font has no glyph for code {code}")
        lb, _rb, width, asc, _desc = metrics[i]
        left, top, rows = crop(bitmap(i))
        w, h = (len(rows[0]), len(rows)) if rows else (0, 0)
        xoff, yoff = lb + left, ascent - asc + top
        records.append(struct.pack("<BBBbbB", code, w, h, xoff, yoff, width) +
                       bytes(b for r in rows for b in r))

    out = bytearray(struct.pack("<IB", BMF_ID, BMF_VERSION))
    out += bytes((ascent + descent, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))  # line height, unused bytes
    out += bytes((len(palette),)) + bytes(c for rgb in palette for c in rgb)
    out += bytes((len(info),)) + info
    out += bytes((len(records), 0))
    for r in records:
        out += r
    with open(args.bmf, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
