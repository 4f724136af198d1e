#!/usr/bin/env python3
"""Writes the programs as docs/try-it.md changes them, as a reader would
make them. Each change is a paragraph that names the variant and what it
starts from, "`NAME` is `BASE` with this change:" (BASE a program or a
variant named before it), then a fence of diff: a unified diff of BASE's
PROGRAM/main.cpp, headed "--- a/PROGRAM/main.cpp" and "+++ b/...". Each is
applied with `git apply --check`, then `git apply`, to a copy of the
program's folder that holds BASE, as the reader applies it in the project's
folder; a hunk that applies only at an offset from the lines its header
names fails (git apply allows no fuzz). Writes OUT/NAME.cpp for each (only where it changes, so that the
build does not redo it) and prints "NAME" a line each; a change that does
not apply writes nothing and names the document's line and the variant.
With --folder, writes nothing, and fails unless FOLDER (the build's try-it/)
holds the programs of these variants and no other.
  variants.py DOCUMENT SOURCE_DIR OUT [--folder FOLDER]"""
import os
import re
import subprocess
import sys
import tempfile

import markdown

document, source_dir, out = sys.argv[1:4]
folder = sys.argv[5] if sys.argv[4:5] == ["--folder"] else None
doc = markdown.Document(document)


def fail(line, message):
    sys.exit(f"{doc.where(line)}: {message}")


sources = {}  # name -> (program, text of its main.cpp)
names = []
for block in markdown.blocks(doc):
    if block.kind != "diff":
        continue
    match = re.match(r"`([\w-]+)` is `([\w-]+)` with", block.label)
    if not match:
        fail(block.line, 'a diff whose paragraph does not begin "`NAME` is `BASE` with"')
    name, base = match.groups()
    if name in sources:
        fail(block.line, f"variant {name}: named twice")
    if base not in sources:
        path = os.path.join(source_dir, base, "main.cpp")
        if not os.path.isfile(path):
            fail(block.line, f"variant {name}: no program or variant {base} before it")
        sources[base] = (base, open(path, encoding="utf-8").read())
    program, text = sources[base]
    header = re.match(r"--- a/([\w-]+)/main\.cpp\n\+\+\+ b/\1/main\.cpp\n@@ ", block.text)
    if not header or header.group(1) != program:
        fail(block.line, f"variant {name}: not a diff of {program}/main.cpp, headed --- a/{program}/main.cpp")
    # Outside any git work tree, git apply works as patch does, on the paths
    # the diff names.
    with tempfile.TemporaryDirectory() as tmp:
        os.makedirs(os.path.join(tmp, program))
        with open(os.path.join(tmp, program, "main.cpp"), "w", encoding="utf-8") as f:
            f.write(text)
        with open(os.path.join(tmp, "change.diff"), "w", encoding="utf-8") as f:
            f.write(block.text)
        # git apply takes no fuzz (each line of context must match), but a
        # hunk that matches elsewhere than its header says goes in at an
        # offset, which --verbose tells: a header the reader would find
        # wrong fails.
        for check in (["--check", "--verbose"], []):
            result = subprocess.run(["git", "apply", *check, "change.diff"], cwd=tmp, capture_output=True, text=True,
                                    env=dict(os.environ, GIT_CEILING_DIRECTORIES=os.path.dirname(tmp)))
            if result.returncode != 0:
                fail(block.line, f"variant {name}: git apply {' '.join(check)} on {base}: {result.stderr.strip()}")
            moved = [line for line in result.stderr.splitlines() if "(offset " in line]
            if moved:
                fail(block.line, f"variant {name}: a hunk whose header is not where it applies on {base}: "
                                 + " ".join(moved))
        sources[name] = (program, open(os.path.join(tmp, program, "main.cpp"), encoding="utf-8").read())
    names.append(name)

if not names:
    fail(1, "no variant")
if folder:
    # A program, NAME or NAME.exe (beside which the cross build puts a
    # script NAME that starts it under Wine).
    held = {os.path.splitext(f)[0] for f in os.listdir(folder)}
    for name in sorted(held - set(names)):
        print(f"{folder}/{name}: no variant of {document}")
    for name in sorted(set(names) - held):
        print(f"{folder}/{name}: not built")
    print(f"{folder}: {len(held & set(names))} variants of {document}")
    sys.exit(1 if held != set(names) else 0)
os.makedirs(out, exist_ok=True)
for name in names:
    path = os.path.join(out, name + ".cpp")
    text = sources[name][1]
    if not os.path.isfile(path) or open(path, encoding="utf-8").read() != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print(name)
