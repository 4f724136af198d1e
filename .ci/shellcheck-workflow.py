#!/usr/bin/env python3
"""Runs shellcheck on every run: script of the workflow files named on the
command line, as the shell its step runs it in: its own shell:, else its
job's defaults. The keywords bash and sh, and setup-msys2's msys2 {0}
(bash -leo pipefail), stop at the first failing command, so each is
checked with set -e; cmd and PowerShell scripts are no shell scripts and are
left out. A script with no shell: of its step or job (whose shell would
depend on the runner's system), or another shell, is a finding. An
expression ${{ ... }}, which the runner replaces before the shell sees the
script, is checked as a plain word. The longer scripts are files of .ci/,
which .ci/run's shellcheck step reads itself. Prints each finding; exits
with 1 if there is any.
"""
import re
import subprocess
import sys
import tempfile

import yaml

SHELLS = {"bash": "bash", "sh": "sh", "msys2 {0}": "bash"}
NOT_SHELL = {"cmd", "pwsh", "powershell"}

findings = 0
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        workflow = yaml.safe_load(f)
    for job_id, job in workflow["jobs"].items():
        default = job.get("defaults", {}).get("run", {}).get("shell")
        for number, step in enumerate(job.get("steps", []), 1):
            if "run" not in step:
                continue
            where = f"{path}: job {job_id}, step {number} ({step.get('name', step['run'].splitlines()[0])})"
            shell = step.get("shell", default)
            if shell in NOT_SHELL:
                print(f"{where}: shell {shell}, not a shell script")
                continue
            if shell not in SHELLS:
                findings += 1
                print(f"{where}: shell {shell}, which this check does not know: name bash, sh or msys2 {{0}}")
                continue
            # -e said on the first line, so that the lines keep their numbers.
            script = "set -e; " + re.sub(r"\$\{\{.*?\}\}", "EXPRESSION", step["run"])
            with tempfile.NamedTemporaryFile("w", suffix=".sh") as f:
                f.write(script)
                f.flush()
                result = subprocess.run(["shellcheck", "--shell=" + SHELLS[shell], "--format=gcc", f.name],
                                        capture_output=True, text=True)
            if result.returncode:
                findings += 1
                print(f"{where}: shell {shell}: shellcheck found:")
                print(result.stdout.replace(f.name, "run"), end="")
            else:
                print(f"{where}: shell {shell}: nothing found")
sys.exit(1 if findings else 0)
