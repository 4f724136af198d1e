#!/usr/bin/env python3
"""Every block of a document that renders as code is one the tests read, and
nothing the reader cannot see holds a run or a claim. Read through
markdown.py, so what is checked is what renders. Fails, naming the file and
the line, on:
- an indented block (a transcript, which cram runs) that does not start with
  a command ("$ "), that stands in a list or a blockquote or is indented
  otherwise than by four spaces (a tab: cram does not see it there), or that
  holds (glob) or (re), which would match anything;
- a fence whose info string the tests do not read: cpp (quotes.py), diff
  (docs/try-it.md's changes, variants.py), sh (commands from the project's
  folder: each one the document's PATH line, which the tests run, or the
  build's workflow, whose tests these are), bat, cmd and powershell
  (commands for a Windows window, which no test here runs);
- a line that renders as nothing (a link reference definition) and raw HTML
  (a comment, a <pre>): what the reader does not see is not checked;
- a command ("$ ") in prose, where nothing runs it;
- a link to a file that is not there, or to a heading it does not have, and
  a link whose text names a file (`streams.md`) to another file;
- a transcript's label (the paragraph before it) that names a library or a
  build (NAMES) other than those whose builds run it: "With LIBRARY" leads
  a run of that library's build alone, any other a run of every Linux
  build, which such a label names both of or as Linux; and a transcript
  that no build runs (markdown.run_by: one for msvcrt in README.md, any in
  a contributors' document);
- a document with transcripts and no PATH line, or the other way round.
The documents are markdown.py's: the readers' (README.md, docs/*.md) and
the contributors', which may show commands in fences of sh that no test
runs: they change the project, and show no output.
  blocks.py SOURCE_DIR"""
import os
import re
import sys

import markdown

WINDOWS = {"bat", "cmd", "powershell"}
# The build's workflow, as the README's quick start runs it: the tests are
# that workflow's.
WORKFLOW = "cmake --workflow --preset default"


# The words of a label that name a library's build, and that library.
NAMES = [
    (r"libstdc\+\+|`default`|`dev`|`clang`", {"libstdc++"}),
    (r"libc\+\+|`libcxx`", {"libc++"}),
    (r"msvcrt|MinGW|Wine|Windows|`windows-x86`", {"msvcrt"}),
    (r"Linux", markdown.LINUX),
]
# Link text that names a file.
FILE_NAME = re.compile(r"[\w./-]+\.(?:md|cpp|hpp|txt|py|cmake|json)")


def named_builds(label):
    """The libraries a label names, each with the words that name it."""
    found = {}
    for pattern, libraries in NAMES:
        for word in re.findall(pattern, label):
            for library in libraries:
                found.setdefault(library, word)
    return found


def slug(text):
    """A heading's anchor, as the code host makes it."""
    return re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        doc = markdown.Document(path)
        cache[path] = {slug(t.content) for i, t in enumerate(doc.tokens)
                       if t.type == "inline" and doc.tokens[i - 1].type == "heading_open"}
    return cache[path]


def check(path, contributors, source_dir):
    doc = markdown.Document(path)
    findings = []

    def fail(line, why):
        findings.append(f"{doc.where(line)}: {why}: {doc.lines[line - 1].strip()}")

    try:
        path_line = markdown.path_line(doc)
    except ValueError as error:
        return [str(error)]
    transcripts = 0
    run_by = markdown.run_by(source_dir, path)
    for block in markdown.blocks(doc):
        if block.kind == "transcript":
            transcripts += 1
            runs = block.runs_in()
            named = named_builds(block.label)
            extra = sorted({named[library] for library in set(named) - runs})
            if extra:
                fail(block.line, f"a run whose label names {', '.join(extra)}, but which only the build of "
                                 f"{' and '.join(sorted(runs))} runs (\"With LIBRARY\" leads a run of that "
                                 f"library's build alone, any other label a run of every Linux build)")
            elif named and set(named) != runs:
                fail(block.line, f"a run of the builds of {' and '.join(sorted(runs))} whose label names "
                                 f"{', '.join(sorted(set(named.values())))} alone")
            if not runs & run_by:
                fail(block.line, f"a run that no build runs (this document's runs: "
                                 f"{', '.join(sorted(run_by)) or 'none'})")
            if block.nested:
                fail(block.line, "a transcript in a list or a blockquote, which cram does not run")
            elif not block.text.startswith("$ "):
                fail(block.line, "an indented block that starts with no command, which cram does not run")
            for number in block.source:
                if doc.lines[number - 1].strip() and not doc.lines[number - 1].startswith("    "):
                    fail(number, "a transcript's line indented otherwise than by four spaces, which cram does not read")
            for offset, text in enumerate(block.text.split("\n")):
                if re.search(r" \((glob|re)\)$", text):
                    fail(block.line + offset, "a line that cram matches as a pattern, which can match anything")
        elif block.kind == "sh" and path not in contributors:
            for offset, text in enumerate(block.text.rstrip("\n").split("\n")):
                if text != WORKFLOW and not (path_line and text == path_line[1]):
                    fail(block.line + offset, "a command in a fence of sh that no test runs")
        elif block.kind in WINDOWS:
            for offset, text in enumerate(block.text.split("\n")):
                if text.startswith("$ "):
                    fail(block.line + offset, "a shell's command in a block for a Windows window, which nothing runs")
        elif block.kind in {"cpp", "sh"}:
            pass
        elif block.kind == "diff":
            if os.path.basename(path) != "try-it.md":
                fail(block.line - 1, "a diff that no variant is built from")
        else:
            fail(block.line - 1, f"a block of code marked '{block.kind}', which the tests do not read")
    for line, _ in markdown.unrendered(doc):
        fail(line, "a line that renders as nothing (a link reference definition), which nothing checks")
    for line, _ in markdown.html(doc):
        fail(line, "raw HTML, which the tests do not read")
    for token in doc.tokens:
        if token.type == "inline" and token.map:
            for offset, text in enumerate(token.content.split("\n")):
                if text.lstrip().startswith("$ "):
                    fail(token.map[0] + 1 + offset, "a command in prose, which is not run")
            children = token.children or []
            for at, child in enumerate(children):
                if child.type == "link_open":
                    target = child.attrs.get("href", "")
                    if re.match(r"^\w+:", target):
                        continue
                    file, _, anchor = target.partition("#")
                    file = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
                    end = next(i for i in range(at, len(children)) if children[i].type == "link_close")
                    text = "".join(c.content for c in children[at + 1:end])
                    if FILE_NAME.fullmatch(text) and not os.path.abspath(file).endswith(os.sep + os.path.normpath(text)):
                        fail(token.map[0] + 1, f"a link whose text names {text}, to {target}")
                    if not os.path.exists(file):
                        fail(token.map[0] + 1, f"a link to {target}, which is not there")
                    elif anchor and file.endswith(".md") and anchor not in anchors(file):
                        fail(token.map[0] + 1, f"a link to {target}, a heading {file} does not have")
    if transcripts and not path_line:
        findings.append(f"{path}: transcripts, and no line that puts their programs on the PATH")
    elif path_line and not transcripts:
        findings.append(f"{doc.where(path_line[0])}: a PATH line, and no transcript")
    return findings


source_dir = sys.argv[1]
contributors = markdown.contributors(source_dir)
failed = False
for document in markdown.readers(source_dir) + contributors:
    findings = check(document, contributors, source_dir)
    for finding in findings:
        print(finding)
    failed = failed or bool(findings)
    if not findings:
        print(f"{document}: every block of code read by the tests; nothing hidden")
sys.exit(1 if failed else 0)
