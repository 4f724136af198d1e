#!/usr/bin/env python3
"""Each message has one source, the main.cpp of the program that prints it,
and every copy is checked against it:
- a program's messages are the texts it prints with std::cout just before
  it returns 1 (its steps' early returns);
- its description in tests/harness/programs.cpp names the same messages;
- a table whose first column is "message" (the README's) pairs each message
  with the programs that print it, and holds every program's every message;
- a table with an "exit status" column, under a program's "## " heading
  (docs/behaviour.md's situations), names only that program's messages, and
  all of them; a row that names a message ends in the status the program
  returns after it, a row that is "as a normal run" in 0, and any other in a
  status the program returns other than 0, or 137 "(killed)"; and a row's
  message is the one the program's description gives for what failed
  there (CAUSES: the words of its situation);
- the record's table (a "width" column) gives each field the offset and the
  width that recordio/main.cpp asserts, and the record the size it asserts;
- any other code span of a Markdown document, and any quoted text of the
  Windows package's README.txt, that starts as a message does is one.
The documents: markdown.py's, CHANGELOG.md and docs/README.txt. Prints
each copy that is not so, with its file and line, and fails.
  messages.py SOURCE_DIR"""
import os
import re
import sys

import markdown

PROGRAMS = ("linesio", "wordio", "recordio")


def program_messages(path):
    """The messages of a main.cpp, each with the status returned after it,
    and every status its main returns."""
    lines = [line.strip() for line in open(path, encoding="utf-8")]
    messages = {}
    for i, line in enumerate(lines):
        literal = re.search(r'std::cout <<.*"([^"\\]+)" << std::endl;$', line)
        returned = re.match(r"return (\d+);$", lines[i + 1]) if i + 1 < len(lines) else None
        if literal and returned and not line.startswith("if"):
            messages[literal.group(1)] = int(returned.group(1))
    statuses = {int(s) for line in lines for s in re.findall(r"(?:return|\?|:) (\d+)\b(?=[;: ])", line)
                if line.startswith("return")}
    return messages, statuses


def described(path):
    """The messages each program's description in programs.cpp names, by
    its field: {"open_failed": "File not opened", ...}."""
    text = open(path, encoding="utf-8").read()
    found = {}
    for name, body in re.findall(r"const Program& (\w+)\(\)\n\{(.*?)\n\}", text, re.S):
        found[name] = dict(re.findall(r'\.(\w+_failed) = "([^"]+)"', body))
    return found


# What a situation's words say failed, first match first, and the field of
# the description that holds its message.
CAUSES = [
    (r"standard input", "input_failed"),
    (r"created|emptied|opened", "open_failed"),
    (r"written|closed|moved back", "write_failed"),
    (r"read error|gives back", "read_failed"),
    (r"whose size", "read_failed"),
]


def spans_of(inline):
    return [c.content for c in inline.children or [] if c.type == "code_inline"]


source_dir = sys.argv[1]
documents = markdown.readers(source_dir) + markdown.contributors(source_dir)
documents.append(os.path.join(source_dir, "CHANGELOG.md"))
texts = [os.path.join(source_dir, "docs", "README.txt")]
findings = []
messages, statuses = {}, {}
for program in PROGRAMS:
    messages[program], statuses[program] = program_messages(os.path.join(source_dir, program, "main.cpp"))
every = {m for program in PROGRAMS for m in messages[program]}
openings = {" ".join(m.split()[:2]) for m in every}


def looks_like_message(text):
    return " ".join(text.split()[:2]) in openings


descriptor = os.path.join(source_dir, "tests", "harness", "programs.cpp")
descriptions = described(descriptor)
for program, fields in descriptions.items():
    names = set(fields.values())
    if names != set(messages[program]):
        findings.append(f"{descriptor}: {program}() names {sorted(names)}, "
                        f"{program}/main.cpp prints {sorted(messages[program])}")


def message_table(doc, table):
    seen = set()
    for line, cells in table.rows:
        message = None
        for text in spans_of(cells[0]):
            if text in PROGRAMS:
                if message is None or message not in messages[text]:
                    findings.append(f"{doc.where(line)}: {text} does not print {message}")
                seen.add((text, message))
            elif text in every:
                message = text
            else:
                findings.append(f"{doc.where(line)}: no program prints {text}")
    for program in PROGRAMS:
        for message in messages[program]:
            if (program, message) not in seen:
                findings.append(f"{doc.where(table.line)}: no row says that {program} prints {message}")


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
        field = next((f for pattern, f in CAUSES if re.search(pattern, situation)), None)
        expected = descriptions.get(program, {}).get(field)
        if named and named != [expected]:
            findings.append(f"{doc.where(line)}: where {situation!r}, {program}'s description in programs.cpp "
                            f"gives {field}: {expected}, not {', '.join(named)}")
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
        kind = (message_table if table.header[:1] == ["message"] else situation_table
                if "exit status" in table.header else record_table if "width" in table.header else None)
        if kind:
            kind(doc, table)
            tables += 1
            in_tables.update(line for line, _ in table.rows)
    for line, text in markdown.spans(doc):
        if line not in in_tables and looks_like_message(text) and text not in every:
            findings.append(f"{doc.where(line)}: no program prints {text}")
for path in texts:
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        for text in re.findall(r'"([^"]+)"', line):
            if looks_like_message(text) and text not in every:
                findings.append(f"{path}:{number}: no program prints {text}")

for finding in findings:
    print(finding)
print(f"{len(every)} messages of {len(PROGRAMS)} programs, {tables} tables checked")
sys.exit(1 if findings or not tables else 0)
