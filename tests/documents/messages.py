#!/usr/bin/env python3
"""Each message has one source, the main.cpp of the program that prints it,
and every copy is checked against it (programs.py reads the sources):
- a program's messages are the texts it prints with std::cout just before
  it returns 1 (its steps' early returns);
- its description in tests/harness/programs.cpp names the same messages;
- a table with an "exit status" column, under a program's "## " heading
  (docs/behaviour.md's situations), names only that program's messages, and
  all of them; a row that names a message ends in the status the program
  returns after it, a row that is "as a normal run" in 0, and any other in a
  status the program returns other than 0, or 137 "(killed)"; and a row's
  message is the one the program's description gives for what failed
  there: every situation its first cell names (CAUSES) is one of that
  message's, so that a row cannot give a read-only file a failed write;
- the record's table (a "width" column) gives each field the offset and the
  width that recordio/main.cpp asserts, and the record the size it asserts;
- every figure of a "What to notice" list (a number in its prose: a count
  of bytes, a status, a byte's value) stands in a run or a table of its
  section, so that no size is stated that nothing shows;
- any other code span of a Markdown document, and any quoted text of the
  Windows package's README.txt, of a message's form (the first word of a
  message, then another word: `Cannot get input`) is a program's message or
  one of docs/idioms/'s programs'; but for CHANGELOG.md, which is history
  and may quote a message that no program prints any more.
The documents: markdown.py's, CHANGELOG.md and docs/README.txt. Prints
each copy that is not so, with its file and line, and fails.
  messages.py SOURCE_DIR"""
import os
import re
import sys

import markdown
import programs
from programs import PROGRAMS

# What a situation's words say failed, and the field of the description
# that holds its message: the words of the situations, and those of the
# surroundings that the tests give them.
CAUSES = [
    (r"standard input", "input_failed"),
    (r"created|emptied|opened|read-only|not writable|directory of that name|no drive C", "open_failed"),
    (r"written|cannot be closed|moved back|full disk", "write_failed"),
    (r"read error|gives back", "read_failed"),
    (r"whose size", "read_failed"),
]


def spans_of(inline):
    return [c.content for c in inline.children or [] if c.type == "code_inline"]


source_dir = sys.argv[1]
documents = markdown.readers(source_dir) + markdown.contributors(source_dir)
history = os.path.join(source_dir, "CHANGELOG.md")
documents.append(history)
texts = [os.path.join(source_dir, "docs", "README.txt")]
findings = []
messages, statuses = {}, {}
for program in PROGRAMS:
    messages[program], statuses[program] = programs.messages(os.path.join(source_dir, program, "main.cpp"))
every = {m for program in PROGRAMS for m in messages[program]}
known = every | programs.idioms(source_dir)
openings = {" ".join(m.split()[:2]) for m in every}
FORM = re.compile(r"(?:%s) \w" % "|".join(sorted({re.escape(m.split()[0]) for m in every})))


def looks_like_message(text):
    return bool(FORM.match(text))


descriptor = programs.descriptor(source_dir)
descriptions = programs.described(source_dir)
for program, fields in descriptions.items():
    names = set(fields.values())
    if names != set(messages[program]):
        findings.append(f"{descriptor}: {program}() names {sorted(names)}, "
                        f"{program}/main.cpp prints {sorted(messages[program])}")


def situation_table(doc, table):
    program = table.section.split(maxsplit=1)[0] if table.section else ""
    if program not in PROGRAMS:
        findings.append(f"{doc.where(table.line)}: a table of exit statuses outside a program's section")
        return
    column = table.header.index("exit status")
    seen = set()
    for line, cells in table.rows:
        named = [t for c in cells[:column] for t in spans_of(c) if looks_like_message(t)]
        # A message written without its backticks is a copy too.
        plain = "|".join("".join(x.content for x in c.children if x.type == "text") for c in cells[:column])
        named += [m for m in re.findall(r"(?:%s)(?: \w+)*" % "|".join(map(re.escape, openings)), plain)]
        for text in named:
            if text not in messages[program]:
                findings.append(f"{doc.where(line)}: {program} does not print {text}")
            seen.add(text)
        situation = markdown.cell_text(cells[0])
        fields = sorted({f for pattern, f in CAUSES if re.search(pattern, situation)})
        given = ", ".join(f"{f}: {descriptions.get(program, {}).get(f)}" for f in fields) or "no message"
        if named and (len(fields) != 1 or named != [descriptions.get(program, {}).get(fields[0])]):
            findings.append(f"{doc.where(line)}: where {situation!r}, {program}'s description in programs.cpp "
                            f"gives {given}, not {', '.join(named)}")
        status = re.fullmatch(r"(\d+)( \(killed\))?", markdown.cell_text(cells[column]))
        if not status:
            findings.append(f"{doc.where(line)}: not an exit status: {markdown.cell_text(cells[column])}")
            continue
        value, killed = int(status.group(1)), bool(status.group(2))
        normal = any("normal run" in markdown.cell_text(c) for c in cells[:column])
        if named:
            expected = {messages[program].get(t) for t in named}
            right = len(expected) == 1 and value in expected and not killed
        elif normal:
            right = value == 0 and not killed
        else:
            right = (value in statuses[program] - {0} and not killed) or (killed and value == 128 + 9)
        if not right:
            findings.append(f"{doc.where(line)}: {program} does not end with status "
                            f"{markdown.cell_text(cells[column])} there")
    for message in messages[program]:
        if message not in seen:
            findings.append(f"{doc.where(table.line)}: no row of {program}'s table ends in {message}")


def record_table(doc, table):
    source = open(os.path.join(source_dir, "recordio", "main.cpp"), encoding="utf-8").read()
    size = int(re.search(r"static_assert\(sizeof\(employee\) == (\d+)", source).group(1))
    offsets = {f: int(n) for f, n in re.findall(r"static_assert\(offsetof\(employee, (\w+)\) == (\d+)", source)}
    widths = {f: int(n) for f, n in re.findall(r"char (\w+)\[(\d+)\];", source)}
    widths.update({f: int(bits) // 8 for bits, f in re.findall(r"std::int(\d+)_t (\w+);", source)})
    at = 0
    for line, cells in table.rows:
        text = [markdown.cell_text(c) for c in cells]
        offset, width = int(text[0]), int(text[1])
        field = (spans_of(cells[-1]) or [""])[0]
        if offset != at or offset != offsets.get(field, offset) or width != widths.get(field, width):
            findings.append(f"{doc.where(line)}: {field or 'a field'} is not at offset {offset}, "
                            f"{width} bytes wide, as recordio/main.cpp asserts")
        at = offset + width
    if at != size:
        findings.append(f"{doc.where(table.line)}: the record is {size} bytes, as recordio/main.cpp asserts, not {at}")


tables = 0
for document in documents:
    doc = markdown.Document(document)
    in_tables = set()
    for table in markdown.tables(doc):
        kind = (situation_table if "exit status" in table.header else
                record_table if "width" in table.header else None)
        if kind:
            kind(doc, table)
            tables += 1
            in_tables.update(line for line, _ in table.rows)
    for line, text in markdown.spans(doc):
        if line not in in_tables and looks_like_message(text) and text not in known and document != history:
            findings.append(f"{doc.where(line)}: no program prints {text}")
for document in markdown.readers(source_dir):
    doc = markdown.Document(document)
    shown = {}  # each section's runs and tables, as text
    for block in markdown.blocks(doc):
        if block.kind == "transcript":
            shown[block.section] = shown.get(block.section, "") + block.text
    for table in markdown.tables(doc):
        cells = " ".join(markdown.cell_text(c) for _, row in table.rows for c in row)
        shown[table.section] = shown.get(table.section, "") + " " + cells
    for line, prose, section in markdown.notices(doc):
        for figure in re.findall(r"(?<![\w.])\d+(?:\.\d+)?(?![\w.])", prose):
            if not re.search(r"(?<![\w.])%s(?![\w.])" % re.escape(figure), shown.get(section, "")):
                findings.append(f"{doc.where(line)}: {figure}, which no run or table of its section shows: "
                                f"{' '.join(prose.split())}")
for path in texts:
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        for text in re.findall(r'"([^"]+)"', line):
            if looks_like_message(text) and text not in known:
                findings.append(f"{path}:{number}: no program prints {text}")

for finding in findings:
    print(finding)
print(f"{len(every)} messages of {len(PROGRAMS)} programs, {tables} tables checked")
sys.exit(1 if findings or not tables else 0)
