#!/usr/bin/python3
"""Each side-by-side table of a document is what its program prints with
this build's library. A side-by-side table's header is a title, then
libraries (libstdc++, libc++, msvcrt); the paragraph before it names its
program as its last code span. The program, run in a fresh folder from
PROGRAMS, prints one line per row: the row's first cell, a TAB, its cell
for LIBRARY. Fails, naming the row's line, where a row differs, is
missing or is more; and if no table has LIBRARY's column.
  columns.py LIBRARY DOCUMENT PROGRAMS"""
import os
import re
import subprocess
import sys
import tempfile

import markdown

LIBRARIES = {"libstdc++", "libc++", "msvcrt"}


def tables(path):
    """(program, rows) for each side-by-side table: rows as
    {library: [(line, first cell, cell)]}."""
    for table in markdown.tables(markdown.Document(path)):
        spans = re.findall(r"`([^`]+)`", table.label)
        header = table.header[1:]
        if header and set(header) <= LIBRARIES:
            cells = [(line, [markdown.cell_text(c) for c in row]) for line, row in table.rows]
            yield spans[-1] if spans else None, {
                library: [(line, row[0], row[column + 1]) for line, row in cells]
                for column, library in enumerate(header)
            }


def main(library, document, programs):
    expected = {}
    for program, columns in tables(document):
        if library in columns:
            expected.setdefault(program, []).extend(columns[library])
    if not expected:
        sys.exit(f"{document}: no side-by-side table with a {library} column")
    failed = False
    for program, rows in expected.items():
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([os.path.join(programs, program)], cwd=folder, capture_output=True)
        lines = run.stdout.decode("utf-8").split("\n")
        if lines[-1] == "":
            lines.pop()
        if library == "msvcrt":
            lines = [line[:-1] if line.endswith("\r") else line for line in lines]
        printed = [tuple(line.split("\t", 1)) for line in lines]
        if run.returncode != 0 or run.stderr:
            print(f"{program}: status {run.returncode}, standard error {run.stderr!r}")
            failed = True
        for (line, first, cell), row in zip(rows, printed):
            if (first, cell) != row:
                print(f"{document}:{line}: {program}'s table has {first!r}: {cell!r}; it prints {row}")
                failed = True
        for line, first, cell in rows[len(printed) :]:
            print(f"{document}:{line}: {program} prints no row {first!r}")
            failed = True
        for row in printed[len(rows) :]:
            print(f"{document}: {program} prints {row}, which its table does not have")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
