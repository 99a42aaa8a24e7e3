#!/usr/bin/env python3
"""Compares the XML document's answers with xmllint's on documents with character references
in every declared encoding and with internal DTD subsets. Each document is written to a file;
xmldump (through the emulator under Wine) prints what GetStr answers for our queries, xmllint
what the equivalent XPath string() gives. xmllint answers in UTF-8; for a document whose raw
bytes are in another encoding, which the XML document keeps as they are, its answer is encoded
back into that encoding first."""
import os
import subprocess
import sys

REFS = b"caf&#233; &#x263A; &#x1F600; &#65;&#x7f; &lt;&amp;&gt;"
QUERIES = [("a/@n", "/a/@n"), ("a", "/a")]
ROOT_QUERIES = [("r/@n", "/r/@n"), ("r/s", "/r/s")]
SUBSET_BODY = b"<r n=\"1\"><s>t</s></r>\n"

# name, document, queries, encoding of the raw bytes (None: UTF-8)
CASES = [
    ("undeclared", b"<a n=\"" + REFS + b"\">" + REFS + b"</a>", QUERIES, None),
    ("bom", b"\xEF\xBB\xBF<a n=\"" + REFS + b"\">" + REFS + b"</a>", QUERIES, None),
    ("version_only", b"<?xml version=\"1.0\"?><a n=\"" + REFS + b"\">" + REFS + b"</a>",
     QUERIES, None),
    ("utf8", b"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a n=\"\xC3\xA9 " + REFS + b"\">\xE2\x82\xAC"
     + REFS + b"</a>", QUERIES, None),
    ("us_ascii", b"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a n=\"" + REFS + b"\">" + REFS
     + b"</a>", QUERIES, None),
    ("latin1_refs", b"<?xml version='1.0' encoding='ISO-8859-1'?><a n=\"" + REFS + b"\">" + REFS
     + b"</a>", QUERIES, None),
    ("latin1_raw", b"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"caf\xE9 \xFF\">r\xE9sum\xE9"
     b"</a>", QUERIES, "latin-1"),
    ("cp1252_raw", b"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a n=\"\x80 5\">\x93q\x94</a>",
     QUERIES, "cp1252"),
    ("subset", b"<!DOCTYPE r [ <!ELEMENT r (s)> <!ELEMENT s (#PCDATA)> ]>\n" + SUBSET_BODY,
     ROOT_QUERIES, None),
    ("subset_literals", b"<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n  <!ENTITY e ']>'>\n"
     b"  <!ATTLIST r n CDATA \"a>b\">\n  <!-- ]> it's \" -->\n  <?pi ]> ?>\n]>\n" + SUBSET_BODY,
     ROOT_QUERIES, None),
    ("subset_external_id", b"<!DOCTYPE r PUBLIC \"-//zt//r 1//EN\" \"r>.dtd\" [ <!ELEMENT r ANY> ]>"
     + SUBSET_BODY, ROOT_QUERIES, None),
]


def main():
    work, dump = sys.argv[1], sys.argv[2]
    emulator = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None
    os.makedirs(work, exist_ok=True)
    failed = 0
    for name, doc, queries, raw in CASES:
        path = os.path.join(work, name + ".xml")
        with open(path, "wb") as f:
            f.write(doc)
        cmd = ([emulator] if emulator else []) + [dump, name + ".xml"] + [q for q, _ in queries]
        proc = subprocess.run(cmd, cwd=work, stdout=subprocess.PIPE, timeout=120)
        ours = proc.stdout.replace(b"\r\n", b"\n").decode().split("\n")
        for i, (query, xpath) in enumerate(queries):
            lint = subprocess.run(["xmllint", "--nonet", "--xpath", "string(%s)" % xpath, path],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if lint.returncode != 0:
                print("%s: xmllint refuses the document: %s" % (name, lint.stderr.decode()))
                failed += 1
                continue
            want = lint.stdout[:-1] if lint.stdout.endswith(b"\n") else lint.stdout
            if raw:
                want = want.decode("utf-8").encode(raw)
            got = ours[i] if i < len(ours) else "(nothing)"
            if got != want.hex():
                print("%s: %s gives %s, xmllint %s gives %s" % (name, query, got, xpath, want.hex()))
                failed += 1
    print("%d cases, %d differences" % (len(CASES), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
