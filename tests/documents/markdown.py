"""A document as its reader sees it: read once with markdown-it (CommonMark
and GFM tables, Debian's python3-markdown-it), and what renders, by kind.
Every documents' check reads the documents through this module alone.

  blocks(doc)      each block that renders as code: a fence by its info
                   string's first word, an indented block ("transcript")
  unrendered(doc)  each line that shows nothing: a link reference definition
  html(doc)        each HTML block or inline tag, comments included
  tables(doc)      each table: its header and rows of cells, as they render
  spans(doc)       each code span of the prose: (line, text); with
                   sections=True, (line, text, its "## " heading's text)
  path_line(doc)   the line that puts a build folder on the PATH
  notices(doc)     each item of a list led by "What to notice:": (line, its
                   prose without code spans, its "## " heading's text)
"""
import glob
import os
import re
from dataclasses import dataclass, field

from markdown_it import MarkdownIt

# The documents a reader reads, whose blocks are all run or read by the
# tests, and the contributors' documents, which may also show commands that
# change the project (fences of sh that no test runs).
CONTRIBUTORS = ["HACKING.md", "docs/windows.md", "bench/README.md", "tests/README.md"]


def readers(source_dir):
    docs = glob.glob(os.path.join(source_dir, "docs", "*.md"))
    names = ["README.md"] + sorted(os.path.relpath(p, source_dir) for p in docs)
    return [os.path.join(source_dir, n) for n in names if n not in CONTRIBUTORS]


def contributors(source_dir):
    return [os.path.join(source_dir, n) for n in CONTRIBUTORS]


# The libraries whose builds run a document's transcripts, as
# tests/CMakeLists.txt runs them: the Linux builds README.md and docs/*.md,
# the cross build (msvcrt, under Wine) the docs/*.md with runs of its own;
# none a contributors' document's.
LINUX = frozenset({"libstdc++", "libc++"})


def run_by(source_dir, path):
    name = os.path.relpath(path, source_dir)
    if name in CONTRIBUTORS:
        return frozenset()
    return LINUX if name == "README.md" else LINUX | {"msvcrt"}


PARSER = MarkdownIt("commonmark").enable("table")
# The line, run from the project's folder, that puts one of the default
# build's folders first on the PATH: build/default/FOLDER.
PATH_LINE = re.compile(r'^export PATH="\$PWD/(build/default)/([\w-]+):\$PATH"$')
LIBRARIES = ("libstdc++", "libc++", "msvcrt")


@dataclass
class Block:
    kind: str  # "transcript", or a fence's first word of its info string ("" for none)
    line: int  # the first line of its text in the document (1-based)
    text: str  # as it renders
    nested: bool  # inside a list item or a blockquote
    label: str  # the paragraph right before it ("" if none)
    section: str  # its "## " heading's text ("" before the first)
    source: list = field(default_factory=list)  # its document lines (1-based numbers)

    def library(self):
        """The library whose build runs it: its label's "With LIBRARY", or None."""
        match = re.match(r"With (libstdc\+\+|libc\+\+|msvcrt)(?![\w+])", self.label)
        return match.group(1) if match else None

    def runs_in(self):
        """The libraries whose builds run it, where its document runs: its
        label's library, or every Linux build's."""
        return frozenset({self.library()}) if self.library() else LINUX


@dataclass
class Table:
    line: int
    section: str
    label: str  # the paragraph right before it
    header: list  # each cell's text
    rows: list  # (line, [each cell's inline token]); cell_text() reads one


class Document:
    def __init__(self, path, text=None):
        self.path = path
        self.text = open(path, encoding="utf-8").read() if text is None else text
        self.lines = self.text.split("\n")
        self.tokens = PARSER.parse(self.text)

    def where(self, line):
        return f"{self.path}:{line}"


def _walk(doc):
    """Each token, with its section's heading and the paragraph right before
    it at its own level."""
    section = ""
    last_paragraph = {}  # level -> text of the paragraph just closed there
    tokens = doc.tokens
    for i, token in enumerate(tokens):
        if token.type == "inline" and i > 0 and tokens[i - 1].type == "heading_open" and tokens[i - 1].tag == "h2":
            section = token.content
        label = last_paragraph.get(token.level, "")
        yield token, section, label
        if token.type == "inline" and i > 0 and tokens[i - 1].type == "paragraph_open":
            last_paragraph[tokens[i - 1].level] = token.content
        elif token.block and token.nesting >= 0 and token.type not in ("paragraph_open", "inline"):
            last_paragraph[token.level] = ""


def blocks(doc):
    found = []
    for token, section, label in _walk(doc):
        if token.type not in ("fence", "code_block"):
            continue
        start, end = token.map
        if token.type == "fence":
            kind = token.info.strip().split(maxsplit=1)[0] if token.info.strip() else ""
            first = start + 2
            source = list(range(start + 2, end))  # without the fences
        else:
            kind = "transcript"
            first = start + 1
            source = list(range(start + 1, end + 1))
        found.append(Block(kind, first, token.content, token.level > 0, label, section, source))
    return found


def unrendered(doc):
    """Lines outside every top-level block: blank, or a link reference
    definition, which shows nothing."""
    covered = set()
    for token in doc.tokens:
        if token.map and token.level == 0:
            covered.update(range(token.map[0], token.map[1]))
    return [(n + 1, line) for n, line in enumerate(doc.lines) if n not in covered and line.strip()]


def html(doc):
    found = []
    for token in doc.tokens:
        if token.type == "html_block":
            found.append((token.map[0] + 1, token.content.rstrip("\n")))
        elif token.type == "inline":
            for child, line in _children(token):
                if child.type == "html_inline":
                    found.append((line, child.content))
    return found


def _children(inline):
    """Each child of an inline token, with the document line it stands on."""
    at = 0
    for child in inline.children or []:
        text = child.markup + child.content if child.type == "code_inline" else child.content
        place = inline.content.find(text, at) if text else -1
        if place >= 0:
            at = place
        yield child, inline.map[0] + 1 + inline.content.count("\n", 0, at)


def spans(doc, sections=False):
    found = []
    for token, section, _ in _walk(doc):
        if token.type == "inline":
            for child, line in _children(token):
                if child.type == "code_inline":
                    found.append((line, child.content, section) if sections else (line, child.content))
    return found


def cell_text(inline):
    """A table cell as it reads: code spans without their backticks."""
    return "".join(c.content if c.type in ("text", "code_inline") else "" for c in inline.children or []).strip()


def tables(doc):
    found = []
    table = None
    row = None
    for token, section, label in _walk(doc):
        if token.type == "table_open":
            table = Table(token.map[0] + 1, section, label, [], [])
        elif token.type == "tr_open":
            row = (token.map[0] + 1, [])
        elif token.type == "inline" and row is not None:
            row[1].append(token)
        elif token.type == "tr_close":
            if not table.header:
                table.header = [cell_text(c) for c in row[1]]
            else:
                table.rows.append((row[0], row[1]))
            row = None
        elif token.type == "table_close":
            found.append(table)
            table = None
    return found


def path_line(doc):
    """The document's PATH line, a line of a fence of sh (commands run from
    the project's folder): (line number, text, folder under build/default),
    or None. A second one is an error, raised."""
    found = []
    for block in blocks(doc):
        if block.kind == "sh":
            for offset, text in enumerate(block.text.split("\n")):
                match = PATH_LINE.match(text)
                if match:
                    found.append((block.line + offset, text, match.group(2)))
    if len(found) > 1:
        raise ValueError(f"{doc.where(found[1][0])}: a second line that sets the PATH")
    return found[0] if found else None


def notices(doc):
    found = []
    level = None  # the level of the list being read, if it is led so
    for token, section, label in _walk(doc):
        if token.type == "bullet_list_open" and level is None and label.strip() == "What to notice:":
            level = token.level
        elif token.type == "bullet_list_close" and token.level == level:
            level = None
        elif level is not None and token.type == "inline":
            prose = "".join(c.content if c.type == "text" else " " if c.type == "softbreak" else ""
                            for c in token.children or [])
            found.append((token.map[0] + 1, prose, section))
    return found
