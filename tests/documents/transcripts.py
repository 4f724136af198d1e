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
no PATH line or no transcript left to run.
  transcripts.py LIBRARY DOCUMENT OUTPUT BUILD_DIR SOURCE_DIR CRAM [ARGUMENT...]"""
import os
import sys

import markdown

library, document, output, build_dir, source_dir = sys.argv[1:6]
cram = sys.argv[6:]
doc = markdown.Document(document)
found = markdown.path_line(doc)
if not found:
    sys.exit(f"{document}: no line that puts the programs on the PATH")
number, line, _ = found
start = markdown.PATH_LINE.match(line).start(1)
folder = os.path.relpath(build_dir, source_dir)
path_line = line[:start] + folder + line[start + len("build/default"):]

kept = set()
for block in markdown.blocks(doc):
    owner = block.library()
    if block.kind == "transcript" and (owner == library or (owner is None and library != "msvcrt")):
        kept.update(block.source)
if not kept:
    sys.exit(f"{document}: no transcript for {library}")
# Every other line loses its indentation, so that cram reads it as prose.
with open(output, "w", encoding="utf-8") as f:
    f.write("\n".join(text if n in kept else text.lstrip() for n, text in enumerate(doc.lines, 1)))
print(f"{document}:{number}: {path_line}")
os.environ.update(BASH_ENV=os.path.join(os.path.dirname(os.path.abspath(__file__)), "documents.bash"),
                  FILESTREAMS_SOURCE_DIR=source_dir, FILESTREAMS_PATH_LINE=path_line)
sys.stdout.flush()
os.execvp(cram[0], cram + [output])
