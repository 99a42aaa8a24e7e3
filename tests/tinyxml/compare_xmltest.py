#!/usr/bin/env python3
"""Runs TinyXML's own test program, built once from the patched and once from the unpatched
sources, each in a fresh directory with the program's data files, and compares what they print
line by line. They must agree everywhere except on the result lines of the tests named in the
mended list, which the patched build must pass. Under Wine the programs run through the
emulator given."""
import argparse
import os
import shutil
import subprocess
import sys

DATA_FILES = ("utf8test.xml", "utf8testverify.xml")


def run(exe, emulator, data, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for name in DATA_FILES:
        shutil.copy(os.path.join(data, name), work)
    cmd = ([emulator] if emulator else []) + [exe]
    proc = subprocess.run(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=240)
    out = proc.stdout.replace(b"\r\n", b"\n")
    with open(os.path.join(work, "stdout"), "wb") as f:
        f.write(out)
    return proc.returncode, out.split(b"\n")


def test_name(line):
    """The name of the test a result line reports ("[pass] name [expected][found]"), or None."""
    if not (line.startswith(b"[pass] ") or line.startswith(b"[fail] ")):
        return None
    return line[7:].split(b" [")[0].strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--patched", required=True)
    ap.add_argument("--unpatched", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--mended", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--emulator", default="")
    args = ap.parse_args()

    mended = set()
    with open(args.mended, "rb") as f:
        for line in f:
            line = line.split(b"#")[0].strip()
            if line:
                mended.add(line)

    rc_new, new = run(args.patched, args.emulator, args.data, os.path.join(args.work, "patched"))
    rc_old, old = run(args.unpatched, args.emulator, args.data,
                      os.path.join(args.work, "unpatched"))
    problems = []
    if len(new) != len(old):
        problems.append("the patched program prints %d lines, the unpatched one %d"
                        % (len(new), len(old)))
    seen_mended = set()
    for i, (n, o) in enumerate(zip(new, old), 1):
        if n == o:
            continue
        name = test_name(n)
        if name is not None and name in mended and test_name(o) == name:
            if n.startswith(b"[pass]"):
                seen_mended.add(name)
                continue
        problems.append("line %d differs:\n  patched:   %r\n  unpatched: %r" % (i, n, o))
    for name in sorted(mended - seen_mended):
        problems.append("listed as mended but not mended: %r" % name)
    summary = [l for l in new if l.startswith(b"Pass ")]
    print("patched:   %s (exit code %d)" % (summary[-1].decode() if summary else "?", rc_new))
    summary = [l for l in old if l.startswith(b"Pass ")]
    print("unpatched: %s (exit code %d)" % (summary[-1].decode() if summary else "?", rc_old))
    if rc_new > rc_old or (not mended and rc_new != rc_old):
        problems.append("the patched program fails more tests (exit codes %d, %d)" % (rc_new, rc_old))
    if problems:
        print("\n".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
