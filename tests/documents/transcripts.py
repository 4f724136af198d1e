#!/usr/bin/env python3
"""Runs a document's transcripts with cram, as its reader runs them: after
the document's own PATH line (markdown.py), run word for word from the
project's folder, with the build's folder in place of build/default, by the
bash that cram starts (documents.bash, through BASH_ENV). cram reads OUTPUT,
the document with only the transcripts that LIBRARY's build runs still
indented: the indented blocks that render as code, none else. A transcript
led by a paragraph "With libstdc++ ...", "With libc++ ..." or "With msvcrt
..." runs in that library's build alone; any other in every Linux build
(libstdc++ and libc++), not under Wine (msvcrt). Fails if the document has
no PATH line or no transcript left to run. With --any, only says (status
0 or 1) whether the document has a transcript that LIBRARY's build runs.
  transcripts.py LIBRARY DOCUMENT OUTPUT BUILD_DIR SOURCE_DIR CRAM [ARGUMENT...]
  transcripts.py --any LIBRARY DOCUMENT"""
import os
import sys

import markdown

any_only = sys.argv[1:2] == ["--any"]
arguments = sys.argv[2:] if any_only else sys.argv[1:]
library, document = arguments[:2]
doc = markdown.Document(document)
kept = set()
for block in markdown.blocks(doc):
    owner = block.library()
    if block.kind == "transcript" and (owner == library or (owner is None and library != "msvcrt")):
        kept.update(block.source)
if any_only:
    sys.exit(0 if kept else 1)
output, build_dir, source_dir = arguments[2:5]
cram = arguments[5:]
if not kept:
    sys.exit(f"{document}: no transcript for {library}")
found = markdown.path_line(doc)
if not found:
    sys.exit(f"{document}: no line that puts the programs on the PATH")
number, line, _ = found
start = markdown.PATH_LINE.match(line).start(1)
folder = os.path.relpath(build_dir, source_dir)
path_line = line[:start] + folder + line[start + len("build/default"):]
# Every other line loses its indentation, so that cram reads it as prose.
# OUTPUT is made anew, so that nothing is written through a link there.
if os.path.lexists(output):
    os.unlink(output)
with open(output, "w", encoding="utf-8") as f:
    f.write("\n".join(text if n in kept else text.lstrip() for n, text in enumerate(doc.lines, 1)))
print(f"{document}:{number}: {path_line}")
os.environ.update(BASH_ENV=os.path.join(os.path.dirname(os.path.abspath(__file__)), "documents.bash"),
                  FILESTREAMS_SOURCE_DIR=source_dir, FILESTREAMS_PATH_LINE=path_line)
sys.stdout.flush()
os.execvp(cram[0], cram + [output])
