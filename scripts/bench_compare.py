#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Compares two benchmark runs: the medians of every summary line in both, side by side.

    scripts/bench_compare.py <before-dir-or-json> <after-dir-or-json>

Each argument is one program's JSON summary or a results folder of scripts/bench.sh."""
import json
import os
import sys


def load(path):
    files = [path] if path.endswith(".json") else sorted(
        os.path.join(path, f) for f in os.listdir(path) if f.endswith(".json"))
    lines = {}
    for f in files:
        with open(f) as fh:
            doc = json.load(fh)
        for line in doc["summary"]:
            lines[(doc["program"], line["label"])] = line
    return lines


def goal(line):
    return {"at_least": ">= ", "at_most": "<= "}.get(line["goal"], "") + (
        "%g" % line["limit"] if line["goal"] != "none" else "")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, after = load(sys.argv[1]), load(sys.argv[2])
    print("%-20s %-58s %27s %27s %-9s %s" % ("program", "label", "before min/median/max",
                                            "after min/median/max", "goal", "after"))
    for key in sorted(set(before) | set(after)):
        b, a = before.get(key), after.get(key)
        fmt = lambda l: "%8.3g %8.3g %8.3g" % (l["min"], l["median"], l["max"]) if l else "%26s" % "-"
        ref = a or b
        print("%-20s %-58s %27s %27s %-9s %s" % (key[0][:20], key[1][:58], fmt(b), fmt(a),
                                                goal(ref), a["status"] if a else ""))


if __name__ == "__main__":
    main()
