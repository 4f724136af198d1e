#!/usr/bin/env python3
"""Each exercise's statement, exercises/N-NAME/README.md, tied to its cases,
exercises/N-NAME/cases.txt:
- every line the statement quotes as printed is a line that a case expects
  its program to print: a code span right after "prints" or "print", and
  each line of a fence of text led by a paragraph that says "prints";
- every message a case expects (a line of its expected output with no
  digit in it, so no count, number or record) is quoted so;
- the statement names the stream of what its cases expect: "standard
  output" where a case expects output, "standard error" where one expects
  an error.
The statements are read through markdown.py, as they render; the tables with
their escapes and their continued strings, as the runner reads them.
Prints each line that is not so, with its file and line, and fails.
  exercises.py SOURCE_DIR"""
import glob
import os
import re
import sys

import markdown

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "0": "\0", "\\": "\\", '"': '"'}


def strings(line):
    """The "..." strings of a table's line, their escapes read."""
    found = []
    i = 0
    while True:
        start = line.find('"', i)
        if start < 0:
            return found
        text = ""
        i = start + 1
        while line[i] != '"':
            if line[i] == "\\":
                i += 1
                if line[i] == "x":
                    text += chr(int(line[i + 1 : i + 3], 16))
                    i += 2
                else:
                    text += ESCAPES[line[i]]
            else:
                text += line[i]
            i += 1
        found.append(text)
        i += 1


def expected(table_path):
    """What the table's cases expect: {"output": [(line, text)], "error": ...},
    each expected string with its table line."""
    found = {"output": [], "error": []}
    verb = None
    with open(table_path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0].startswith('"'):
                if verb in found:
                    found[verb][-1] = (found[verb][-1][0], found[verb][-1][1] + strings(line)[0])
                continue
            verb = words[0]
            if verb in found:
                found[verb].append((number, strings(line)[-1]))
    return found


def quoted(doc):
    """The lines the statement quotes as printed: (line, text)."""
    found = []
    for token in doc.tokens:
        if token.type != "inline":
            continue
        before = ""
        for child, line in markdown._children(token):
            if child.type == "code_inline":
                if re.search(r"\bprints?\s*$", before):
                    found.append((line, child.content))
                before = ""
            elif child.type in ("softbreak", "hardbreak"):
                before += " "
            else:
                before += child.content
    for block in markdown.blocks(doc):
        if block.kind == "text" and re.search(r"\bprints\b", block.label):
            for n, text in enumerate(block.text.rstrip("\n").split("\n")):
                found.append((block.line + n, text))
    return found


def prose(doc):
    """The statement's prose, code spans included, its line breaks as spaces."""
    return " ".join(t.content.replace("\n", " ") for t in doc.tokens if t.type == "inline")


def check(folder):
    problems = []
    readme = os.path.join(folder, "README.md")
    table = os.path.join(folder, "cases.txt")
    doc = markdown.Document(readme)
    cases = expected(table)
    printed = {text for _, out in cases["output"] for text in out.split("\n")}
    said = quoted(doc)
    for line, text in said:
        if text not in printed:
            problems.append(f"{doc.where(line)}: `{text}` is quoted as printed, but no case of {table} expects it")
    named = {text for _, text in said}
    for line, out in cases["output"]:
        for text in out.split("\n"):
            if text and not re.search(r"\d", text) and text not in named:
                problems.append(f"{table}:{line}: the message {text!r} is not quoted as printed in {readme}")
    words = prose(doc)
    for stream, name in (("output", "standard output"), ("error", "standard error")):
        if any(out for _, out in cases[stream]) and name not in words:
            problems.append(f"{readme}: its cases expect {name}, which it does not name")
    return problems


def main():
    source = sys.argv[1]
    folders = sorted(glob.glob(os.path.join(source, "exercises", "[0-9]*-*", "cases.txt")))
    if not folders:
        print(f"no exercise found under {source}/exercises")
        return 1
    problems = []
    for table in folders:
        problems += check(os.path.dirname(table))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
