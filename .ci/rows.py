#!/usr/bin/env python3
"""The rows that CI's jobs run, by kind:
  rows.py kinds HACKING.md OPTIONS_CPP  HACKING.md's table of the jobs that
      run each kind of row names each kind that cannot_run knows (each
      `Need` of its table in OPTIONS_CPP), and no other
  rows.py not-run HACKING.md LOG...  the rows that no ctest run in the
      LOGs ran (each run lists its own after "The following tests did not
      run:") are those of HACKING.md's list after No job runs these rows."""
import re
import sys

from markdown_it import MarkdownIt


def table_kinds(path):
    """The first cells of the table whose header starts "kind of row"."""
    tokens = MarkdownIt().enable("table").parse(open(path, encoding="utf-8").read())
    kinds, in_table, header, first, wanted = [], False, False, False, False
    for token in tokens:
        if token.type == "table_open":
            in_table, header = True, True
        elif token.type == "thead_close":
            header = False
        elif token.type == "tr_open":
            first = True
        elif token.type == "inline" and in_table and first:
            first = False
            if header:
                wanted = token.content == "kind of row"
            elif wanted:
                kinds.append(token.content)
        elif token.type == "table_close":
            in_table = False
    return kinds


if sys.argv[1:2] == ["kinds"] and len(sys.argv) == 4:
    source = open(sys.argv[3], encoding="utf-8").read()
    table = source[source.index("const Lack table[]"):]
    needs = ["`%s`" % n for n in re.findall(r"^\s*\{(\w+),", table[:table.index("};")], re.M)]
    # Beside them, the sweep's calls, which the program's library decides.
    listed = [k for k in table_kinds(sys.argv[2]) if k != "the sweep's calls"]
    if not needs or not listed:
        sys.exit(f"no kinds read: {needs} in {sys.argv[3]}, {listed} in {sys.argv[2]}")
    missing = [n for n in needs if n not in listed]
    extra = [k for k in listed if k not in needs]
    if missing or extra:
        sys.exit(f"{sys.argv[2]}: the table of rows by job lacks {missing} and names {extra}, "
                 f"which cannot_run does not know")
    print(f"{sys.argv[2]}: each of the {len(needs)} kinds of row cannot_run knows has its jobs")
elif sys.argv[1:2] == ["not-run"] and len(sys.argv) > 3:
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
else:
    sys.exit(__doc__)
