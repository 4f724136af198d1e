#!/usr/bin/env python3
"""Every C++ block of the document (a fence of any spelling: cpp, c++, cc,
with a title or without) quotes the main.cpp of the program whose section
("## linesio: ...") holds it: each line is a line of that code, in the
code's order, and a comment after a quoted line is the code's comment on
that line. Lines are compared without their indentation; a quoted line with
no comment may leave out the code's. Prints each line that is not so, with
the document's file and line, and fails; fails too if nothing is quoted.
  quotes.py DOCUMENT SOURCE_DIR"""
import os
import re
import sys

CPP = {"c++", "cpp", "cc", "cxx", "hpp", "hxx", "h", "c"}


def split(line):
    """A line's code and its comment, each without the blanks around it."""
    code, _, comment = line.partition("//")
    return code.strip(), comment.strip()


document, source_dir = sys.argv[1:]
findings = []
count = 0
program = None
fence = None
block = []  # (document line, code, comment) of the block being read


def check_block():
    global count
    if not block:
        return
    path = os.path.join(source_dir, program or "", "main.cpp")
    if not program or not os.path.isfile(path):
        findings.extend(f"{document}:{n}: no {path} for: {code}" for n, code, _ in block)
        return
    source = [split(line) for line in open(path, encoding="utf-8")]
    at = 0
    for number, code, comment in block:
        count += 1
        place = next((i for i in range(at, len(source)) if source[i][0] == code), None)
        if place is None:
            anywhere = any(code == c for c, _ in source)
            findings.append(f"{document}:{number}: " + (
                f"a line of {program}/main.cpp, but out of the code's order: {code}" if anywhere else
                f"not a line of code in {program}/main.cpp: {code}"))
            continue
        if comment and comment != source[place][1]:
            findings.append(f"{document}:{number}: the comment is not the code's "
                            f"({source[place][1] or 'none'}): {code} // {comment}")
        at = place + 1


for number, line in enumerate(open(document, encoding="utf-8").read().split("\n"), 1):
    if fence is None:
        heading = re.match(r"^## (\w+)", line)
        if heading:
            program = heading.group(1)
        match = re.match(r"^ {0,3}(`{3,}|~{3,})(.*)$", line)
        if match:
            fence = match.group(1)
            info = match.group(2).strip()
            kind = info.split(maxsplit=1)[0].strip("{}").lstrip(".").lower() if info else ""
            quoting = kind in CPP
            block = []
        continue
    if line.strip().startswith(fence) and not line.strip()[len(fence):].strip():
        if quoting:
            check_block()
        fence = None
        continue
    if quoting:
        code, comment = split(line)
        if code:
            block.append((number, code, comment))

for finding in findings:
    print(finding)
print(f"{count} quoted lines checked")
sys.exit(1 if findings or count == 0 else 0)
