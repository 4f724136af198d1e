#!/usr/bin/env python3
"""The rows that no CI job runs:
  rows.py not-run HACKING.md LOG...  the rows that no ctest run in the
      LOGs ran (each run lists its own after "The following tests did not
      run:") are those of HACKING.md's list after No job runs these rows."""
import re
import sys

from markdown_it import MarkdownIt

if sys.argv[1:2] != ["not-run"] or len(sys.argv) < 4:
    sys.exit(__doc__)
runs = []
for path in sys.argv[3:]:
    for block in re.findall(r"The following tests did not run:\n((?:\t.*\n)+)",
                            open(path, encoding="utf-8", errors="replace").read()):
        runs.append({re.sub(r"^\s*\d+ - (.*) \(\w+\)$", r"\1", line) for line in block.splitlines()})
if not runs:
    sys.exit("no ctest run in " + " ".join(sys.argv[3:]))
found = set.intersection(*runs)
listed, after = set(), False
for token in MarkdownIt().parse(open(sys.argv[2], encoding="utf-8").read()):
    if token.type == "inline" and token.content.startswith("No job runs these rows"):
        after = True
    elif after and token.type == "inline":
        listed.add(token.content.strip("`"))
    elif after and token.type == "bullet_list_close":
        break
if found != listed:
    sys.exit(f"{sys.argv[2]} lists as run by no job: {sorted(listed)}\nbut no run in the logs ran: {sorted(found)}")
print(f"{sys.argv[2]}: the {len(found)} rows that no ctest run of {len(runs)} ran, each listed as run by no job")
