#!/usr/bin/env python3
"""Writes the programs as docs/try-it.md changes them. Each change in the
document is a paragraph that names the variant and what it changes,
"`NAME` is `BASE` with this change:", BASE being a program or a variant
named before it, then a diff block:

    ```diff
     a line that stays
    -a line taken out
    +a line put in
    ```

Lines are matched without their indentation; the lines that stay and the
lines taken out of a hunk (hunks are parted by a line "@@") must stand, one
after another, exactly once in BASE, or nothing is written and the variant
is named. A line put in gets the indentation of the hunk's first line in
BASE, and its own indentation in the document beyond that line's, doubled.
Writes OUT/NAME.cpp for each (only where it changes, so that the build does
not redo it) and prints "NAME" a line each.
  variants.py DOCUMENT SOURCE_DIR OUT"""
import os
import re
import sys

document, source_dir, out = sys.argv[1:]
sources = {}
lines = open(document, encoding="utf-8").read().split("\n")


def fail(number, message):
    sys.exit(f"{document}:{number}: {message}")


def apply(name, base, hunks, number):
    source = sources[base]
    for hunk in hunks:
        old = [text.strip() for kind, text in hunk if kind in " -"]
        if not old:
            fail(number, f"variant {name}: a hunk with no line of {base} to stand by")
        stripped = [line.strip() for line in source]
        places = [i for i in range(len(source) - len(old) + 1) if stripped[i:i + len(old)] == old]
        if len(places) != 1:
            fail(number, f"variant {name}: {base} holds these lines {len(places)} times, not once: {old}")
        start = places[0]
        indent = source[start][:len(source[start]) - len(source[start].lstrip())]
        first = hunk[0][1]
        margin = len(first) - len(first.lstrip())
        new, at = [], start
        for kind, text in hunk:
            if kind == "+":
                depth = max(len(text) - len(text.lstrip()) - margin, 0)
                new.append(indent + " " * (2 * depth) + text.strip() if text.strip() else "")
            else:
                if kind == " ":
                    new.append(source[at])
                at += 1
        source = source[:start] + new + source[at:]
    return source


label = ""
previous = ""
i = 0
names = []
while i < len(lines):
    line = lines[i]
    if line.startswith("```"):
        info = line[3:].strip()
        end = next((j for j in range(i + 1, len(lines)) if lines[j].startswith("```")), None)
        if end is None:
            fail(i + 1, "a fence that is never closed")
        if info == "diff":
            match = re.match(r"`([\w-]+)` is `([\w-]+)` with", label)
            if not match:
                fail(i + 1, 'a diff whose paragraph does not begin "`NAME` is `BASE` with"')
            name, base = match.groups()
            if base not in sources:
                path = os.path.join(source_dir, base, "main.cpp")
                if not os.path.isfile(path):
                    fail(i + 1, f"variant {name}: no program or variant {base} before it")
                sources[base] = open(path, encoding="utf-8").read().split("\n")
            hunks = [[]]
            for text in lines[i + 1:end]:
                if text == "@@":
                    hunks.append([])
                elif text[:1] in (" ", "-", "+"):
                    hunks[-1].append((text[0], text[1:]))
                else:
                    fail(i + 1, f"variant {name}: a line of the diff that is not ' ', '-', '+' or '@@': {text}")
            if name in sources:
                fail(i + 1, f"variant {name}: named twice")
            sources[name] = apply(name, base, hunks, i + 1)
            names.append(name)
        i = end + 1
        previous = ""
        continue
    # The first line of each paragraph of prose names what follows.
    if line.strip() and not previous.strip():
        label = line
    previous = line
    i += 1

if not names:
    fail(1, "no variant")
os.makedirs(out, exist_ok=True)
for name in names:
    text = "\n".join(sources[name])
    path = os.path.join(out, name + ".cpp")
    if not os.path.isfile(path) or open(path, encoding="utf-8").read() != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print(name)
