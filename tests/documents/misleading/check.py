#!/usr/bin/env python3
"""Runs blocks.py and quotes.py on README.md beside this file, a document
that misleads in every way they must find, and checks that they fail and
name each of its faulty lines, and no other.
  check.py"""
import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
tests = os.path.dirname(here)
root = os.path.dirname(os.path.dirname(tests))
document = os.path.join(here, "README.md")
# Each line that must be named: what it shows.
EXPECTED = {
    7: "a run in an HTML comment",
    10: "a run in a blockquote",
    14: "a run in a sh fence",
    17: "a text fence",
    18: "a program's name in a fence",
    21: "a console fence with a title",
    22: "a run in that fence",
    26: "C++ in a ~~~cpp fence, outside any program's section",
    30: "a run in a <pre>",
    34: "(glob)",
    35: "(re)",
    37: "a run indented by two spaces",
    39: "an indented block with no command",
    44: "a quoted line whose comment is not the code's",
    49: "two quoted lines in another order than the code's",
    53: "a C++ line that is not the code's",
    56: "a link to a heading that is not there",
}
named = set()
for tool in (["blocks.py", "--quoted", document, document], ["quotes.py", document, root]):
    result = subprocess.run([sys.executable, os.path.join(tests, tool[0])] + tool[1:],
                            capture_output=True, text=True)
    print(result.stdout, end="")
    if result.returncode != 1:
        sys.exit(f"{tool[0]} exited with {result.returncode}, not 1")
    named |= {int(n) for n in re.findall(r"^" + re.escape(document) + r":(\d+):", result.stdout, re.M)}
missed = sorted(set(EXPECTED) - named)
extra = sorted(named - set(EXPECTED))
for number in missed:
    print(f"line {number} ({EXPECTED[number]}) was not named")
for number in extra:
    print(f"line {number} was named, though nothing is wrong with it")
sys.exit(1 if missed or extra else 0)
