#!/usr/bin/env python3
"""Every code block of README.md that follows a line "<!-- example: examples/<file> -->" must be
that file, word for word (blocks are indented by four spaces), but for the file's licence tag
line. Usage: readme_sync.py <root>"""
import re
import sys

root = sys.argv[1]
text = open(f"{root}/README.md", encoding="utf-8").read()
blocks = re.findall(r"<!-- example: (\S+) -->\n\n((?:    [^\n]*\n|\n)+)", text)
failed = []
for name, block in blocks:
    code = re.sub(r"(?m)^    ", "", block).rstrip("\n") + "\n"
    want = open(f"{root}/{name}", encoding="utf-8").read()
    want = re.sub(r"\A// SPDX-License-Identifier: [^\n]*\n", "", want)
    if code != want:
        failed.append(f"README's block differs from {name}:\n---- README ----\n{code}"
                      f"---- {name} ----\n{want}")
if not blocks:
    failed.append("no example blocks in README.md")
if failed:
    sys.exit("\n".join(failed))
print(f"{len(blocks)} README blocks match their examples")
