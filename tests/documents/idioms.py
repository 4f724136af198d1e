#!/usr/bin/python3
"""Each C++ block of DOCUMENT is a whole program of FOLDER, byte for byte:
its first line is "// NAME.cpp: ...", and FOLDER/NAME.cpp holds the block's
text. Every program of FOLDER is shown once, but those named as OTHER
(shown in another document). Fails, naming the block's line or the file.
  idioms.py DOCUMENT FOLDER [OTHER...]"""
import os
import re
import sys

from markdown_it import MarkdownIt


def main(document, folder, *others):
    tokens = MarkdownIt("commonmark").parse(open(document, encoding="utf-8").read())
    shown, failed = [], False
    for token in tokens:
        if token.type != "fence" or token.info.strip() != "cpp":
            continue
        name = re.match(r"// ([\w-]+)\.cpp: ", token.content)
        path = os.path.join(folder, f"{name.group(1)}.cpp") if name else None
        if not path or not os.path.exists(path):
            print(f"{document}:{token.map[0] + 1}: a C++ block that names no program of {folder}")
            failed = True
            continue
        shown.append(name.group(1))
        with open(path, encoding="utf-8", newline="") as source:
            if source.read() != token.content:
                print(f"{document}:{token.map[0] + 1}: the block is not {path} as it stands")
                failed = True
    for file in sorted(os.listdir(folder)):
        name = file.removesuffix(".cpp")
        if file.endswith(".cpp") and name not in others and shown.count(name) != 1:
            print(f"{document}: shows {os.path.join(folder, file)} {shown.count(name)} times")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
