#!/usr/bin/env python3
"""Every run a document shows is one that the tests run, and nothing in it
passes unchecked. A transcript is a block of lines indented by four spaces,
outside any fence, whose first line is a command ("    $ "): cram runs it.
Fails, naming the file and the line, on:
- a command ("$ " at a line's start, or a program's name) where cram does
  not look: in an HTML comment, a blockquote, a fence of any kind or a <pre>;
- an indented block that starts with no command, or a command indented
  otherwise than by four spaces;
- (glob) or (re) at the end of a transcript's line, which would let it
  match anything;
- a fence whose language the tests do not read: C++ (in any spelling) only
  where the quote check reads it (QUOTED), diff only where the variants are
  built from it (docs/try-it.md), and sh or bat, commands for the reader;
- a link to a file that is not there, or to a heading it does not have;
- a document with no transcript.
  blocks.py [--quoted DOCUMENT]... DOCUMENT..."""
import os
import re
import sys

PROGRAMS = r"(linesio|wordio|recordio)(-[\w-]+)?(\.exe)?"
COMMAND = re.compile(r"^\s*(\$ |" + PROGRAMS + r"(\s|$))")
CPP = {"c++", "cpp", "cc", "cxx", "hpp", "hxx", "h", "c"}


def language(info):
    word = info.strip().split(maxsplit=1)[0] if info.strip() else ""
    return word.strip("{}").lstrip(".").lower()


def slugs(path):
    """The anchors of a Markdown file's headings, as the code host makes them."""
    found = set()
    for line in open(path, encoding="utf-8"):
        heading = re.match(r"^#+ (.*)", line)
        if heading:
            found.add(re.sub(r"[^\w\- ]", "", heading.group(1).lower()).replace(" ", "-"))
    return found


def links(path, number, line):
    findings = []
    for target in re.findall(r"\]\(([^)\s]+)\)", line):
        if re.match(r"^\w+:", target):
            continue
        file, _, anchor = target.partition("#")
        file = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
        if not os.path.exists(file):
            findings.append(f"{path}:{number}: a link to {target}, which is not there")
        elif anchor and file.endswith(".md") and anchor not in slugs(file):
            findings.append(f"{path}:{number}: a link to {target}, a heading {file} does not have")
    return findings


def check(path, quoted):
    findings = []
    transcripts = 0
    lines = open(path, encoding="utf-8").read().split("\n")
    fence = None  # the fence's marker while inside one
    comment = pre = False
    previous = ""
    for number, line in enumerate(lines, 1):
        def fail(why):
            findings.append(f"{path}:{number}: {why}: {line}")

        if fence:
            if line.strip().startswith(fence) and not line.strip()[len(fence):].strip():
                fence = None
            elif COMMAND.match(line):
                fail("a command in a fence, which cram does not run")
            previous = ""
            continue
        if comment or "<!--" in line:
            if COMMAND.match(line.split("<!--")[-1]) or (comment and COMMAND.match(line)):
                fail("a command in an HTML comment, which does not show and is not run")
            comment = "-->" not in line.split("<!--")[-1] if "<!--" in line else "-->" not in line
            previous = ""
            continue
        if pre or re.search(r"<pre\b", line, re.I):
            inner = re.sub(r".*<pre[^>]*>", "", line, flags=re.I)
            if COMMAND.match(inner):
                fail("a command in a <pre>, which cram does not run")
            pre = not re.search(r"</pre>", line, re.I)
            previous = ""
            continue
        match = re.match(r"^ {0,3}(`{3,}|~{3,})(.*)$", line)
        if match:
            fence = match.group(1)
            kind = language(match.group(2))
            if kind in CPP and path not in quoted:
                fail("a C++ block that nothing compares with the programs' code")
            elif kind == "diff" and not path.endswith("docs/try-it.md"):
                fail("a diff that no variant is built from")
            elif kind not in CPP | {"diff", "sh", "bat"}:
                fail(f"a fence of language '{kind}', which the tests do not read")
            previous = ""
            continue
        findings.extend(links(path, number, line))
        if re.match(r"^ {0,3}>", line) and COMMAND.match(re.sub(r"^( {0,3}>)+ ?", "", line)):
            fail("a command in a blockquote, which cram does not run")
        elif line.startswith("    ") and not previous.startswith("    "):
            if line.startswith("    $ "):
                transcripts += 1
            else:
                fail("an indented block that starts with no command, which cram does not run")
        elif re.match(r"^[ \t]*\$ ", line) and not line.startswith("    $ "):
            fail("a command indented otherwise than by four spaces, which cram does not run")
        if line.startswith("    ") and re.search(r" \((glob|re)\)$", line):
            fail("a line that cram matches as a pattern, which can match anything")
        previous = line
    if fence:
        findings.append(f"{path}: a fence that is never closed")
    if not transcripts:
        findings.append(f"{path}: no transcript")
    return findings, transcripts


arguments = sys.argv[1:]
quoted = set()
while arguments[:1] == ["--quoted"]:
    quoted.add(arguments[1])
    arguments = arguments[2:]
failed = False
for document in arguments:
    findings, transcripts = check(document, quoted)
    for finding in findings:
        print(finding)
    if findings:
        failed = True
    else:
        print(f"{document}: {transcripts} transcripts, each run by cram; no command where cram does not look")
sys.exit(1 if failed else 0)
