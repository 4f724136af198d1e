#!/usr/bin/env python3
"""Runs shellcheck on every run: script of the workflow files named on the
command line, each as the shell the step runs it in: its own shell:, else
the job's or the workflow's defaults, else the runner's default (bash -e on
Linux and macOS; in a container, sh -e, as the runner cannot look for bash
there; PowerShell on Windows). The runner's
system is read from runs-on in each form it takes: a label, a list of
labels, a group with labels, or a matrix value, each system the matrix
offers. A shell: is a keyword (bash, sh, pwsh, ...) or a command with its
options and {0}, whose program is matched by name; -e among its options, as
in the keywords' own commands, is checked as set -e. Scripts for cmd,
PowerShell and Python are not shell scripts and are left out; a script
whose shell cannot be known is named, with the reason. An expression
${{ ... }}, which the runner replaces before the shell sees the script, is
checked as a plain word. Prints each finding; exits with 1 if there is any.
"""
import os
import re
import subprocess
import sys
import tempfile

import yaml

# Each keyword, as the runner runs it: the shell shellcheck checks it as,
# and whether it stops at the first failing command (-e).
KEYWORDS = {"bash": ("bash", True), "sh": ("sh", True)}
# Commands that run a shell of their own: setup-msys2's msys2 runs
# bash -leo pipefail.
WRAPPERS = {"msys2": ("bash", True)}
CHECKED = {"bash": "bash", "sh": "sh", "dash": "dash", "ksh": "ksh"}
NOT_SHELL = {"pwsh", "powershell", "cmd", "python"}


def systems(job):
    """Each system a job's runs-on may name: linux, macos, windows, or None
    where it cannot be known (with the reason)."""
    if "container" in job:
        return {"linux": None}
    runs_on = job.get("runs-on", "")
    values = [runs_on]
    match = re.fullmatch(r"\$\{\{\s*matrix\.([\w-]+)\s*\}\}", runs_on) if isinstance(runs_on, str) else None
    if match:
        matrix = job.get("strategy", {}).get("matrix", {})
        if not isinstance(matrix, dict):
            return {None: f"runs-on {runs_on} from a matrix that is itself an expression"}
        key = match.group(1)
        values = list(matrix.get(key, [])) + [i[key] for i in matrix.get("include", []) if key in i]
        if not values or any(isinstance(v, str) and "${{" in v for v in values):
            return {None: f"runs-on {runs_on}, which the matrix does not list"}
    found = {}
    for value in values:
        if isinstance(value, dict):
            value = value.get("labels", [])
        labels = [value] if isinstance(value, str) else list(value)
        names = {label.lower() for label in labels if isinstance(label, str)}
        system = None
        for label in names:
            for name in ("windows", "macos", "ubuntu", "linux"):
                if label == name or label.startswith(name + "-"):
                    system = "linux" if name == "ubuntu" else name
        if system:
            found[system] = None
        else:
            found[None] = f"runs-on {value}, which names no system"
    return found


def shells(step, job, workflow):
    """Each (how it is checked, or None, the reason) for a step's script."""
    for place in (step, job.get("defaults", {}).get("run", {}), workflow.get("defaults", {}).get("run", {})):
        shell = place.get("shell")
        if shell:
            return {check(shell)}
    found = set()
    for system, reason in systems(job).items():
        if system is None:
            found.add((None, reason + ": its default shell is not known"))
        else:
            found.add(check("pwsh" if system == "windows" else "sh" if "container" in job else "bash"))
    return found


def check(shell):
    words = shell.split()
    program = os.path.basename(words[0]).lower()
    if len(words) == 1 and program in KEYWORDS:
        name, errexit = KEYWORDS[program]
        return (name, errexit), f"shell {shell}"
    if program in WRAPPERS:
        return WRAPPERS[program], f"shell {shell}"
    if program in NOT_SHELL:
        return None, f"shell {shell}, not a shell script"
    if program not in CHECKED:
        return None, f"shell {shell}, a program this check does not know"
    options = words[1:]
    errexit = any(re.fullmatch(r"-[a-z]*e[a-z]*", o) for o in options) or "errexit" in options
    return (CHECKED[program], errexit), f"shell {shell}"


findings = 0
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        workflow = yaml.safe_load(f)
    for job_id, job in workflow["jobs"].items():
        for number, step in enumerate(job.get("steps", []), 1):
            if "run" not in step:
                continue
            where = f"{path}: job {job_id}, step {number} ({step.get('name', step['run'].splitlines()[0])})"
            for how, said in sorted(shells(step, job, workflow), key=str):
                if how is None:
                    print(f"{where}: {said}: not checked")
                    continue
                name, errexit = how
                # -e said on the first line, so that the lines keep their
                # numbers.
                script = ("set -e; " if errexit else "") + re.sub(r"\$\{\{.*?\}\}", "EXPRESSION", step["run"])
                with tempfile.NamedTemporaryFile("w", suffix=".sh") as f:
                    f.write(script)
                    f.flush()
                    result = subprocess.run(["shellcheck", "--shell=" + name, "--format=gcc", f.name],
                                            capture_output=True, text=True)
                if result.returncode:
                    findings += 1
                    print(f"{where}: {said}, as {name}: shellcheck found:")
                    print(result.stdout.replace(f.name, "run"), end="")
                else:
                    print(f"{where}: {said}, as {name}: nothing found")
sys.exit(1 if findings else 0)
