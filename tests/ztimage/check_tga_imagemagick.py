#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Decodes TGA files written by ImageMagick with our loader (through tgadump) and compares every
pixel with ImageMagick's own reading of the same file: 24 and 32 bits, both row orders, with
and without an image ID, odd and even sizes. ImageMagick's run-length compressed files must be
refused. Usage: check_tga_imagemagick.py WORKDIR TGADUMP [EMULATOR]
"""
import os
import subprocess
import sys


def run(cmd):
    return subprocess.run(cmd, check=True, capture_output=True).stdout


def main():
    work, dump = sys.argv[1], sys.argv[2]
    emu = sys.argv[3:4] if len(sys.argv) > 3 and sys.argv[3] else []
    os.makedirs(work, exist_ok=True)
    failures = 0
    cases = []  # (name, tga file, expected loader line, expected pixel bytes or None)
    for w, h in ((37, 23), (16, 10), (1, 1), (3, 64)):
        src = os.path.join(work, f"src_{w}x{h}.png")
        # Plasma for the colours; an alpha ramp that takes many values.
        run(["convert", "-size", f"{w}x{h}", "-seed", "7", "plasma:fractal",
             "-alpha", "set", "-channel", "A", "-fx", "(i*7+j*13)%256/255", "+channel", src])
        for bits, kind, raw in ((24, "TrueColor", "rgb"), (32, "TrueColorAlpha", "rgba")):
            for orient, top in (("BottomLeft", False), ("TopLeft", True)):
                for image_id in ("", "written by ImageMagick for zt"):
                    name = f"im_{w}x{h}_{bits}_{orient}{'_id' if image_id else ''}"
                    tga = os.path.join(work, name + ".tga")
                    cmd = ["convert", src, "-type", kind, "-orient", orient, "-compress", "none"]
                    if image_id:
                        cmd += ["-set", "comment", image_id]
                    run(cmd + [tga])
                    head = open(tga, "rb").read(18)
                    # The file must be what this case claims to cover.
                    want = (len(image_id), 2, bits, 0x20 if top else 0)
                    got = (head[0], head[2], head[16], head[17] & 0x20)
                    if got != want:
                        print(f"{name}: ImageMagick wrote header {got}, expected {want}")
                        failures += 1
                    # ImageMagick reads the rows in stored order and keeps the row order of the
                    # file as the image's orientation; -auto-orient applies it, giving the
                    # picture top row first.
                    ref = run(["convert", tga, "-auto-orient", "-depth", "8", f"{raw}:-"])
                    cases.append((name, tga, f"{w} {h} {bits}", ref))
            rle = os.path.join(work, f"im_{w}x{h}_{bits}_rle.tga")
            run(["convert", src, "-type", kind, "-compress", "RLE", rle])
            if open(rle, "rb").read(3)[2] != 10:
                print(f"{rle}: not run-length compressed")
                failures += 1
            cases.append((os.path.basename(rle), rle, "refused", None))

    args = []
    for _name, tga, _line, _ref in cases:
        args += [tga, tga + ".raw"]
        if os.path.exists(tga + ".raw"):
            os.remove(tga + ".raw")
    lines = run(emu + [dump] + args).decode().replace("\r\n", "\n").splitlines()
    if len(lines) != len(cases):
        print(f"the loader answered {len(lines)} of {len(cases)} files")
        return 1
    for (name, tga, want, ref), line in zip(cases, lines):
        if line != want:
            print(f"{name}: loader says '{line}', expected '{want}'")
            failures += 1
        elif ref is not None:
            ours = open(tga + ".raw", "rb").read()
            if ours != ref:
                bad = next((i for i, (a, b) in enumerate(zip(ours, ref)) if a != b), None)
                print(f"{name}: {len(ours)} bytes vs {len(ref)}; first difference at byte {bad}")
                failures += 1
    print(f"{len(cases)} files checked, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
