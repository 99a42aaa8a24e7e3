#!/usr/bin/env python3
"""Doxygen input filter for zt's headers, which document their names with plain // comments.

A comment block right above a declaration becomes its /// documentation, a comment behind a
declaration on its line its ///< documentation; declarations that follow a documented one at the
same level without a blank line or comment between (a group such as GetW/GetH) share its first
sentence. Comment text is escaped, so that doxygen takes no "@size" or "<return>" in it for a
command. The insides of internal namespaces (detail, newmacro) are left out. Line numbers stay
as they are, so warnings point at the header's own lines."""
import re
import sys

SPECIAL = re.compile(r"([\\@<>&#%$])")
ACCESS = re.compile(r"\s*(public|private|protected):")


def esc(text):
    return SPECIAL.sub(r"\\\1", text)


def first_sentence(text):
    return re.split(r"(?<=[.:;])\s", text, maxsplit=1)[0]


out = []
depth = 0           # brace depth before the current line
group = None        # (first sentence, depth) shared by the declarations of the current group
block = []          # the comment block being read
hidden = None       # the depth at which an internal namespace being left out closes
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    if hidden is None and re.match(r"\s*namespace\s+[\w:]*(detail|newmacro)\w*\s*\{", line):
        hidden = depth
    if hidden is not None:
        depth += line.count("{") - line.count("}")
        out.append("")
        if depth <= hidden:
            hidden = None
        continue
    m = re.match(r"^(\s*)//+ ?(.*)$", line)
    if m:
        block.append(m.group(2))
        out.append(f"{m.group(1)}/// {esc(m.group(2))}")
        continue
    code, trailing = line, ""
    pos = line.find("//")
    if pos >= 0 and line.count('"', 0, pos) % 2 == 0:
        code, trailing = line[:pos], line[pos:].lstrip("/ ")
    opens, closes = code.count("{"), code.count("}")
    if not line.strip() or line.lstrip().startswith("#") or ACCESS.match(line):
        block, group = [], None
        out.append(line)
    elif trailing:
        out.append(f"{code}///< {esc(trailing)}")
        group = (first_sentence(trailing), depth) if not block else group
        block = []
    elif block:
        group = (first_sentence(" ".join(block)), depth)
        block = []
        out.append(line)
    elif group and group[1] == depth and re.search(r"[;{}]\s*$", code) and \
            not re.match(r"\s*(}|static_assert)", code):
        out.append(f"{line} ///< {esc(group[0])}")
    else:
        out.append(line)
    depth += opens - closes
    if group and depth < group[1]:
        group = None
sys.stdout.write("\n".join(out) + "\n")
