"""The programs as their sources give them, read by the documents' checks
and by the misleading edits, so that neither holds a copy of a message:
  PROGRAMS                        the three programs' folders
  messages(path)                  a main.cpp's messages, each with the status
                                  returned after it, and every status its
                                  main returns
  described(source_dir)           each program's description in
                                  tests/harness/programs.cpp: its messages by
                                  field ({"linesio": {"open_failed": ...}})
  prompt(source_dir)              wordio's prompt line, as described there
  idioms(source_dir)              the messages of docs/idioms/'s programs"""
import glob
import os
import re

PROGRAMS = ("linesio", "wordio", "recordio")


def descriptor(source_dir):
    return os.path.join(source_dir, "tests", "harness", "programs.cpp")


def messages(path):
    """The texts a main.cpp prints with std::cout just before it returns
    (its steps' early returns), each with the status returned after it, and
    every status its main returns."""
    lines = [line.strip() for line in open(path, encoding="utf-8")]
    found = {}
    for i, line in enumerate(lines):
        literal = re.search(r'std::cout <<.*"([^"\\]+)" << std::endl;$', line)
        returned = re.match(r"return (\d+);$", lines[i + 1]) if i + 1 < len(lines) else None
        if literal and returned and not line.startswith("if"):
            found[literal.group(1)] = int(returned.group(1))
    statuses = {int(s) for line in lines for s in re.findall(r"(?:return|\?|:) (\d+)\b(?=[;: ])", line)
                if line.startswith("return")}
    return found, statuses


def described(source_dir):
    text = open(descriptor(source_dir), encoding="utf-8").read()
    return {name: dict(re.findall(r'\.(\w+_failed) = "([^"]+)"', body))
            for name, body in re.findall(r"const Program& (\w+)\(\)\n\{(.*?)\n\}", text, re.S)}


def prompt(source_dir):
    text = open(descriptor(source_dir), encoding="utf-8").read()
    return re.search(r'prompt = text\("([^"\\]+)\\n"\)', text).group(1)


def idioms(source_dir):
    return {m for path in sorted(glob.glob(os.path.join(source_dir, "docs", "idioms", "*.cpp")))
            for m in messages(path)[0]}
