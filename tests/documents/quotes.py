#!/usr/bin/env python3
"""Every fence of cpp (markdown.py) is one of two things:
- a whole program, whose first line "// NAME.cpp: ..." names
  docs/idioms/NAME.cpp, which holds exactly the block's bytes;
- lines quoted from the main.cpp of the program whose section ("## linesio:
  ...") holds it: each line is a line of that code, in the code's order, and
  a comment after a quoted line is the code's comment on that line. Lines
  are compared without their indentation; a quoted line with no comment may
  leave out the code's.
A section's code spans that name code of its program (a call, a brace, an
operator `<<` or `>>`, a character: `seekg(0)`) and that its main.cpp holds
are in the section's quoted lines too, so that a line the prose speaks of
cannot go missing from the excerpt.
Every program of docs/idioms/ is shown once as a whole program, or is the
program of a side-by-side table (columns.py), which shows its output.
Prints each block or line that is not so, with the document's file and
line, and fails; fails too if nothing is quoted.
The documents: the readers' (markdown.py).
  quotes.py SOURCE_DIR"""
import os
import re
import sys

import markdown


def split(line):
    """A line's code and its comment, each without the blanks around it."""
    code, _, comment = line.partition("//")
    return code.strip(), comment.strip()


def quoted(doc, block, source_dir, findings):
    """The quoted lines checked against the section's program; their count."""
    program = block.section.split(maxsplit=1)[0].rstrip(":") if block.section else ""
    path = os.path.join(source_dir, program, "main.cpp")
    rows = [(block.line + i, *split(text)) for i, text in enumerate(block.text.rstrip("\n").split("\n"))]
    rows = [row for row in rows if row[1]]
    if not program or not os.path.isfile(path):
        findings.extend(f"{doc.where(n)}: no {path} for: {code}" for n, code, _ in rows)
        return 0
    source = [split(line) for line in open(path, encoding="utf-8")]
    at = 0
    for number, code, comment in rows:
        place = next((i for i in range(at, len(source)) if source[i][0] == code), None)
        if place is None:
            anywhere = any(code == c for c, _ in source)
            findings.append(f"{doc.where(number)}: " + (
                f"a line of {program}/main.cpp, but out of the code's order: {code}" if anywhere else
                f"not a line of code in {program}/main.cpp: {code}"))
            continue
        if comment and comment != source[place][1]:
            findings.append(f"{doc.where(number)}: the comment is not the code's "
                            f"({source[place][1] or 'none'}): {code} // {comment}")
        at = place + 1
    return len(rows)


# A code span that names code, not a word: a call, a brace, an operator.
CODE = re.compile(r"[({']|<<|>>")


def named_lines(doc, excerpts, source_dir, findings):
    """Each code span of a section with quoted lines that names a line of
    its program's code is in those lines."""
    for line, text, section in markdown.spans(doc, sections=True):
        program = section.split(maxsplit=1)[0].rstrip(":") if section else ""
        if section not in excerpts or not CODE.search(text):
            continue
        code = [split(c)[0] for c in open(os.path.join(source_dir, program, "main.cpp"), encoding="utf-8")]
        if any(text in c for c in code) and text not in excerpts[section]:
            findings.append(f"{doc.where(line)}: the prose names `{text}` of {program}/main.cpp, "
                            f"which its excerpt does not hold")


source_dir = sys.argv[1]
findings = []
count = programs = 0
shown = []  # each whole program's file name, once a time it is shown
tabled = set()  # the programs whose output a side-by-side table shows
for document in markdown.readers(source_dir):
    doc = markdown.Document(document)
    excerpts = {}  # a section's quoted lines, by its heading
    for table in markdown.tables(doc):
        if set(table.header[1:]) & {"libstdc++", "libc++", "msvcrt"}:
            tabled.update(re.findall(r"`([^`]+)`", table.label)[-1:])
    for block in markdown.blocks(doc):
        if block.kind != "cpp":
            continue
        whole = re.match(r"// ([\w-]+\.cpp): ", block.text)
        if whole:
            path = os.path.join(source_dir, "docs", "idioms", whole.group(1))
            if not os.path.isfile(path) or open(path, encoding="utf-8", newline="").read() != block.text:
                findings.append(f"{doc.where(block.line)}: not the bytes of {path}")
            programs += 1
            shown.append(whole.group(1))
        else:
            lines = quoted(doc, block, source_dir, findings)
            count += lines
            if lines:
                excerpts[block.section] = excerpts.get(block.section, "") + block.text
    named_lines(doc, excerpts, source_dir, findings)

idioms = os.path.join(source_dir, "docs", "idioms")
for file in sorted(os.listdir(idioms)):
    if file.endswith(".cpp") and file.removesuffix(".cpp") not in tabled and shown.count(file) != 1:
        findings.append(f"{os.path.join(idioms, file)}: shown {shown.count(file)} times as a whole program")

for finding in findings:
    print(finding)
print(f"{count} quoted lines and {programs} whole programs checked")
sys.exit(1 if findings or count + programs == 0 else 0)
