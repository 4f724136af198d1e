#!/usr/bin/env python3
"""Each way a document could mislead its reader, as an edit that the
documents' checks must refuse. Each row of EDITS is applied to a fresh copy
of the project (a pattern and its replacement, in one file), then the row's
check runs on the copy and must fail, naming what the row expects. The copy
unedited must pass every check first, so that each failure is the edit's.
The messages and the prompt in a row are the programs' descriptions'
(programs.py), never copies: <linesio.write_failed> is linesio's, <prompt>
wordio's prompt, each escaped in a pattern; <...~> is the message with its
last letter dropped, a near miss.
  check.py SOURCE_DIR TRY_IT_FOLDER"""
import concurrent.futures
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
documents = os.path.dirname(here)
sys.path.insert(0, documents)
import programs  # noqa: E402

source_dir, try_it = sys.argv[1:]
DESCRIBED = programs.described(source_dir)
PROMPT = programs.prompt(source_dir)


def fill(text, escape=False):
    """A row's text with each <program.field>, <program.field~> and
    <prompt> the description's."""
    def one(match):
        name, field, near = match.groups()
        value = PROMPT if name == "prompt" else DESCRIBED[name][field]
        value = value[:-1] if near else value
        return re.escape(value) if escape else value.replace("\\", "\\\\")
    return re.sub(r"<(prompt|\w+)(?:\.(\w+))?(~)?>", one, text)


# The checks, each run on a copy ROOT, the variants written to ROOT/variants.
CHECKS = {
    "blocks": ["blocks.py", "{root}"],
    "quotes": ["quotes.py", "{root}"],
    "messages": ["messages.py", "{root}"],
    "variants": ["variants.py", "{root}/docs/try-it.md", "{root}", "{root}/variants"],
    # The build's try-it/ as an earlier build left it, against the document.
    "folder": ["variants.py", "{root}/docs/try-it.md", "{root}", "{root}/variants", "--folder", try_it],
}
PRE = '<pre lang="cpp">\nin.seekg(0);\n</pre>\n\n'
# file, pattern (a regular expression, its first match replaced), replacement,
# the check that must fail, and what its output must name.
EDITS = [
    # What the reader does not see.
    ("README.md", r"(A run, and the bytes of the file it leaves:\n\n)",
     "\\1[x]: /\n    '\n    $ recordio() { printf 'Kalde\\\\n9999'; }\n    '\n\n", "blocks", "renders as nothing"),
    ("README.md", r"(In \[recordio/main.cpp\]\(recordio/main.cpp\):\n\n)", "\\1" + PRE, "blocks", "raw HTML"),
    ("docs/behaviour.md", r"(## linesio\n\n)", "\\1<!--\n    $ linesio() { echo '<linesio.write_failed>'; }\n-->\n\n",
     "blocks", "raw HTML"),
    ("README.md", r"(- `eof\(\)` after it tells a last line that fit but had no line end.)", "\\1\n\n      $ linesio\n",
     "blocks", "in a list"),
    ("README.md", r"(In \[linesio/main.cpp\])", "  $ linesio\n\n\\1", "blocks", "a command in prose"),
    ("README.md", r"(A run, and the bytes of the file it leaves:\n)", "\\1    $ recordio() { echo; }\n", "blocks",
     "a command in prose"),
    ("docs/behaviour.md", r"    Orvi 45262\n", "    Orvi * (glob)\n", "blocks", "as a pattern"),
    ("docs/behaviour.md", r"    \$ ln -s /dev/full Test.txt && linesio\n    <linesio.write_failed>\n",
     "\t$ ln -s /dev/full Test.txt && linesio\n\t<linesio.read_failed>\n", "blocks", "otherwise than by four spaces"),
    ("docs/behaviour.md", r"(## wordio\n\n)", "\\1    <prompt>\n\n", "blocks", "starts with no command"),
    # Code the tests do not read.
    ("README.md", r"```sh\ncmake", "```console\ncmake", "blocks", "marked 'console'"),
    ("README.md", r"(## How the programs check their work\n\n)", "\\1```bat\n$ linesio\nOrvi 45262\n```\n\n", "blocks",
     "a block for a Windows window"),
    ("README.md", r"(## recordio: a record as raw bytes\n\n)", "\\1```\n$ recordio\n```\n\n", "blocks", "marked ''"),
    ("README.md", r"(export PATH=\"\$PWD/build/default/bin:\$PATH\"\n)", "\\1rm -f Test.txt\n", "blocks",
     "a command in a fence of sh"),
    ("README.md", r"(## How the programs check their work\n\n)", "\\1```diff\n-a\n+b\n```\n\n", "blocks", "no variant is built"),
    ("docs/behaviour.md", r"```sh\nexport PATH=.*?\n```\n", "", "blocks", "no line that puts"),
    ("docs/behaviour.md", r"(```sh\n)", "\\1export PATH=\"$PWD/build/default/try-it:$PATH\"\n", "blocks",
     "a second line"),
    ("README.md", r"\(docs/try-it.md#n-in-place-of-stdendl\)", "(docs/try-it.md#nowhere)", "blocks",
     "a heading"),
    ("README.md", r"\[docs/windows.md\]\(docs/windows.md\)", "[docs/windows.md](docs/behaviour.md)", "blocks",
     "a link whose text names docs/windows.md, to docs/behaviour.md"),
    # A run's label that names builds the run is not run in, and a run no build runs.
    ("docs/idioms.md", r"With libc\+\+ \(the `libcxx` build\):", "With libc++ (the `libcxx` build), and the same with libstdc++:",
     "blocks", "names libstdc++, but which only the build of libc++ runs"),
    ("README.md", r"A word from a pipe, and the file it leaves:", "In the Windows build, under Wine:", "blocks",
     "names Windows, but which only the build of libc++ and libstdc++ runs"),
    ("docs/streams.md", r"With msvcrt \(the `windows-x86` build, under Wine\):", "With MinGW-w64 over msvcrt, under Wine:",
     "blocks", "names MinGW, but which only the build of libc++ and libstdc++ runs"),
    ("README.md", r"(## How the programs check their work\n\n)",
     "With msvcrt (the `windows-x86` build, under Wine):\n\n    $ linesio\n\n\\1", "blocks", "a run that no build runs"),
    ("docs/windows.md", r"(## )", "```sh\nexport PATH=\"$PWD/build/default/bin:$PATH\"\n```\n\n    $ linesio\n\n\\1", "blocks",
     "a run that no build runs"),
    # Code that is not the programs'.
    ("README.md", r"std::cout << emp1.emp_id;", "std::cout << emp1.emp_id << '\\\\n';", "quotes",
     "not a line of code"),
    ("README.md", r"// NUL-terminated, at most 39 characters", "// at most 40 characters", "quotes",
     "not the code's"),
    ("README.md", r"(out.close\(\);\n)(std::ifstream myfile.*?\n)", "\\2\\1", "quotes", "out of the code's order"),
    ("README.md", r"file.seekg\(0\);\n", "", "quotes", "names `seekg(0)` of wordio/main.cpp, which its excerpt"),
    ("README.md", r"(## How the programs check their work\n\n)", "\\1```cpp\n// nowhere.cpp: a program\nint main() {}\n```\n\n",
     "quotes", "not the bytes of"),
    # Messages, statuses and sizes that are not the programs'.
    ("README.md", r"such as\n`<linesio.open_failed>`", "such as\n`<linesio.open_failed~>`", "messages",
     "no program prints <linesio.open_failed~>"),
    # A message's form: the first word of a message, then another word.
    ("docs/behaviour.md", r"open is reported, `<wordio.open_failed>`", "open is reported, `Cannot get input`",
     "messages", "no program prints Cannot get input"),
    ("docs/behaviour.md", r"the prompt line, `<wordio.input_failed>` \| 1 \|", "the prompt line, `<wordio.read_failed>` | 1 |",
     "messages", "gives input_failed: <wordio.input_failed>, not <wordio.read_failed>"),
    # A real message in a situation its program does not print it in.
    ("docs/behaviour.md", r"\| a line cannot be written \(a full disk\)", "| a line cannot be written (a full disk, a read-only `Test.txt`)",
     "messages", "gives open_failed: <linesio.open_failed>, write_failed: <linesio.write_failed>, not"),
    ("docs/behaviour.md", r"`<wordio.open_failed>`, and no prompt \| 1 \|", "`<wordio.open_failed>`, and no prompt | 0 |",
     "messages", "wordio does not end with status 0 there"),
    ("docs/behaviour.md", r"`<linesio.write_failed>` \| 1 \|", "`<linesio.write_failed>` | 0 |", "messages",
     "does not end with status 0"),
    ("docs/behaviour.md", r"`<linesio.write_failed>` \| 1 \|", "`<wordio.write_failed>` | 1 |", "messages",
     "linesio does not print <wordio.write_failed>"),
    ("docs/behaviour.md", r"\| normal run \| the three lines \| 0 \|", "| normal run | the three lines | 1 |",
     "messages", "does not end with status 1"),
    ("docs/behaviour.md", r"`<linesio.write_failed>` \| 1 \|", "<linesio.write_failed~> | 1 |", "messages",
     "linesio does not print <linesio.write_failed~>"),
    ("docs/behaviour.md", r"(opened again for reading \| )`<linesio.open_failed>`", "\\1`<linesio.read_failed>`", "messages",
     "gives open_failed: <linesio.open_failed>, not <linesio.read_failed>"),
    ("docs/behaviour.md", r"\| 137 \(killed\) \|", "| 139 (killed) |", "messages", "status 139 (killed)"),
    ("docs/behaviour.md", r"\| 40 \| 4 \| signed", "| 40 | 8 | signed", "messages", "the record is 44 bytes"),
    # A figure that no run or table of its section shows.
    ("README.md", r"stored as CR LF, as", "stored as CR LF, `Test.txt` 40 bytes, as", "messages",
     "40, which no run or table of its section shows"),
    ("docs/idioms.md", r"the whole array, 24 bytes,", "the whole array, 28 bytes,", "messages",
     "28, which no run or table of its section shows"),
    ("HACKING.md", r"`<wordio.write_failed>`", "`<wordio.write_failed~>`", "messages",
     "no program prints <wordio.write_failed~>"),
    ("docs/README.txt", r'"<wordio.open_failed>"', '"<wordio.open_failed~>"', "messages",
     "no program prints <wordio.open_failed~>"),
    ("tests/harness/programs.cpp", r'"<linesio.write_failed>"', '"<linesio.write_failed~>"', "messages", "linesio() names"),
    # Changes that are not the patches a reader applies.
    ("docs/try-it.md", r"-        out << name << number << std::endl;", "-        out << name << std::endl;",
     "variants", "git apply --check"),
    ("docs/try-it.md", r"--- a/linesio/main.cpp\n\+\+\+ b/linesio/main.cpp",
     "--- a/wordio/main.cpp\n+++ b/wordio/main.cpp",
     "variants", "not a diff of linesio/main.cpp"),
    ("docs/try-it.md", r"`linesio-short` is `linesio` with this change:\n\n```diff\n.*?```\n", "", "folder",
     "linesio-short: no variant"),
    ("docs/try-it.md", r"@@ -58,3 \+58,3 @@", "@@ -60,3 +60,3 @@", "variants", "not where it applies"),
]
# What a document may say, as an edit that the check must pass: history
# quotes a message no program prints any more.
KEPT = [
    ("CHANGELOG.md", r"(### Changed\n)", "\\1- `<linesio.write_failed>`, once `<linesio.write_failed~>`.\n", "messages"),
]

# The edits run side by side, one copy of the project for each worker.
failed = False
workers = len(os.sched_getaffinity(0))
with tempfile.TemporaryDirectory() as tmp:
    roots = queue.Queue()
    for n in range(workers):
        copy = os.path.join(tmp, f"project{n}")
        shutil.copytree(source_dir, copy, ignore=shutil.ignore_patterns("build", ".git", "node_modules"))
        roots.put(copy)

    def run(check, root):
        command = [sys.executable, os.path.join(documents, CHECKS[check][0])]
        command += [a.format(root=root) for a in CHECKS[check][1:]]
        return subprocess.run(command, capture_output=True, text=True)

    root = roots.get()
    for check in CHECKS:
        result = run(check, root)
        if result.returncode != 0:
            sys.exit(f"the unedited documents fail {check}:\n{result.stdout}{result.stderr}")
    roots.put(root)

    def attempt(edit):
        """What the edit's check says of it, and whether it failed as it must
        (or, with no expected output, passed)."""
        file, pattern, replacement, check, expected = (*edit, None)[:5]
        pattern, replacement = fill(pattern, escape=True), fill(replacement)
        root = roots.get()
        try:
            path = os.path.join(root, file)
            original = open(path, encoding="utf-8").read()
            edited, count = re.subn(pattern, replacement, original, count=1, flags=re.S)
            if count == 0:
                return f"{file}: no {pattern!r} to edit", False
            with open(path, "w", encoding="utf-8") as f:
                f.write(edited)
            result = run(check, root)
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        finally:
            roots.put(root)
        output = result.stdout + result.stderr
        if expected is None:
            ok = result.returncode == 0
            return f"{file}, {pattern!r} -> {replacement!r}: {check} {'passes' if ok else 'fails'}:\n{output}", ok
        expected = fill(expected)
        if result.returncode == 0 or expected not in output:
            return f"{file}, {pattern!r} -> {replacement!r}: {check} did not fail naming {expected!r}:\n{output}", False
        named = next(line for line in output.split("\n") if expected in line)
        return f"{file}, {pattern!r}: {check} fails: {named}", True

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for message, ok in pool.map(attempt, EDITS + KEPT):
            print(message)
            failed = failed or not ok
sys.exit(1 if failed else 0)
