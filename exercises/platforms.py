#!/usr/bin/env python3
"""Writes exercises/platforms.md, which says where each exercise's cases run,
from the tables (exercises/N-NAME/cases.txt); with --check, writes nothing
and fails (status 1) when the committed page is not what the tables give.

    platforms.py [--check] [PROJECT_FOLDER]

What decides it is what the runner (exercises/runner/runner.cpp) does: a
case that `needs` a path runs only where that path exists, and never for a
Windows program, native or under Wine; a case that `needs not-root` runs
only where the check runs as a user other than root, and never for a
Windows program either; an `output on PLATFORM` or
`error on PLATFORM` line gives that platform its own text.
"""
import pathlib
import re
import sys

PLATFORMS = ["linux", "macos", "windows", "wine"]
HEADINGS = ["Linux", "macOS", "Windows", "under Wine"]
# The paths a case may need, and the platforms on which they are there for
# the program: Linux has both devices, macOS /dev/null alone, and a Windows
# program sees neither (the runner skips it: msvcrt opens Linux's /dev/full
# under Wine, which says nothing of Windows).
DEVICES = {"/dev/null": {"linux", "macos"}, "/dev/full": {"linux"}}
# The need that is not a path: a user whom a file's mode binds. The runner
# skips such a case where the check runs as root, whom no mode stops, and
# for a Windows program, native or under Wine.
NOT_ROOT = "not-root"
NOT_ROOT_PLATFORMS = {"linux", "macos"}


def cases(table):
    """Each case of a table: its title, the paths it needs, the platforms
    given their own text."""
    found = []
    for number, line in enumerate(table.read_text().splitlines(), 1):
        words = line.split(None, 1)
        if not words or words[0].startswith("#") or words[0].startswith('"'):
            continue
        rest = words[1] if len(words) > 1 else ""
        if words[0] == "case":
            found.append({"title": rest.strip()[1:-1], "needs": [], "own": set()})
        elif words[0] == "needs":
            if rest.strip() not in DEVICES and rest.strip() != NOT_ROOT:
                sys.exit(f"{table}:{number}: needs {rest.strip()}: platforms.py does not "
                         "know where it is; add it to DEVICES")
            found[-1]["needs"].append(rest.strip())
        elif words[0] in ("output", "error"):
            own = re.match(r"on (\w+) ", rest)
            if own:
                found[-1]["own"].add(own.group(1))
    return found


def page(root):
    rows, differs = [], []
    for table in sorted((root / "exercises").glob("[0-9]*-*/cases.txt"),
                        key=lambda t: int(t.parent.name.split("-")[0])):
        exercise = table.parent.name
        counts = dict.fromkeys(PLATFORMS, 0)
        as_root = dict.fromkeys(PLATFORMS, 0)  # of those, the ones root runs too
        listed = cases(table)
        for k, case in enumerate(listed, 1):
            cells = []
            for platform in PLATFORMS:
                library = "windows" if platform == "wine" else platform
                missing = [p for p in case["needs"]
                           if platform not in (NOT_ROOT_PLATFORMS if p == NOT_ROOT
                                               else DEVICES[p])]
                if missing:
                    cells.append("skipped: needs " + ", ".join(f"`{p}`" for p in missing))
                    continue
                counts[platform] += 1
                cell = "runs, its own text" if library in case["own"] else "runs"
                if NOT_ROOT in case["needs"]:
                    cell += ", but skipped as root"
                else:
                    as_root[platform] += 1
                cells.append(cell)
            if len(set(cells)) > 1 or case["own"]:
                title = case["title"].replace("|", "\\|")
                differs.append(f"| {exercise} {k}: {title} | " + " | ".join(cells) + " |")
        rows.append(f"| {exercise} | {len(listed)} | " + " | ".join(
            str(counts[p]) + ("" if as_root[p] == counts[p] else f" ({as_root[p]} as root)")
            for p in PLATFORMS) + " |")
    return "\n".join([
        "# The exercises' cases on each platform",
        "",
        "Generated from the tables of cases (`exercises/N-NAME/cases.txt`) by",
        "`python3 exercises/platforms.py`: do not edit it by hand. A test of",
        "the Linux builds fails when this page and the tables differ.",
        "",
        "How many cases of each exercise run where its program is checked",
        "as a user other than root, and as root where that is fewer (the",
        "others are skipped, with their reason):",
        "",
        "| exercise | cases | " + " | ".join(HEADINGS) + " |",
        "|---|---" + "|---" * len(PLATFORMS) + "|",
        *rows,
        "",
        "The cases that are skipped somewhere, or expect a text of their own",
        "somewhere; every other case runs, and expects the same, everywhere:",
        "",
        "| case | " + " | ".join(HEADINGS) + " |",
        "|---" + "|---" * len(PLATFORMS) + "|",
        *differs,
        "",
        "A case is skipped where a path it `needs` is not there: macOS has no",
        "`/dev/full`, and the runner gives a Windows program no Linux device,",
        "native or under Wine. A case that needs `not-root`, a user whom a",
        "file's mode binds, is skipped where the check runs as root, whom no",
        "mode stops, and for a Windows program, native or under Wine. The",
        "macOS and Windows columns follow from the tables and the runner; no",
        "check has run on macOS, or on Windows itself, yet.",
        "",
    ])


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).parent.parent)
    target = root / "exercises" / "platforms.md"
    text = page(root)
    if not check:
        target.write_text(text)
        return 0
    if not target.exists() or target.read_text() != text:
        print(f"{target} is not what the tables of cases give: run "
              "python3 exercises/platforms.py, and commit the page")
        return 1
    print(f"{target}: as the tables of cases give it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
