#!/usr/bin/env python3
"""Rehearses the hosted workflow's Linux jobs here, as the runner would run
them: for a push to main, a pull request and a push of the version's tag
(and of a wrong tag, which must stop the release with its reason), each job
that the event starts and whose if: holds runs its run: steps, in a fresh
copy of the sources, with the variables the runner sets for that event.
Left out: the container's own install steps (apt-get: .ci/install has
installed all of it here) and the steps that call GitHub (gh, with
GH_TOKEN). The Linux job's `bash .ci/run` is rehearsed as `bash .ci/run
--list`, which must list the steps a run here lists, and `bash .ci/run
package`, the one step that reads the runner's variables (.ci/package).
  hosted.py WORKFLOW SCRATCH"""
import os
import re
import shutil
import subprocess
import sys

import yaml

workflow_path, scratch = sys.argv[1:]
with open(workflow_path, encoding="utf-8") as f:
    workflow = yaml.safe_load(f)
# PyYAML reads the key on: as True.
triggers = workflow.get("on", workflow.get(True))
version = re.search(r"project\(\s*\S+\s+VERSION\s+(\S+)", open("CMakeLists.txt", encoding="utf-8").read()).group(1)
sha = subprocess.run(["git", "rev-parse", "HEAD"], capture_output=True, text=True, check=True).stdout.strip()
steps_here = subprocess.run(["bash", ".ci/run", "--list"], capture_output=True, text=True, check=True).stdout

# Each event: its name, its ref, what the runner sets, and, for a tag that
# is not the version, the message the release must stop with.
EVENTS = [
    ("a push to main", "push", "refs/heads/main", {"GITHUB_REF_TYPE": "branch"}, None),
    ("a pull request", "pull_request", "refs/pull/7/merge",
     {"GITHUB_REF_TYPE": "branch", "GITHUB_HEAD_REF": "topic", "GITHUB_BASE_REF": "main"}, None),
    (f"a push of the tag v{version}", "push", f"refs/tags/v{version}", {"GITHUB_REF_TYPE": "tag"}, None),
    ("a push of the tag v0.0.0", "push", "refs/tags/v0.0.0", {"GITHUB_REF_TYPE": "tag"},
     f"the tag v0.0.0 does not name the project's version: a release of {version} needs the tag v{version}"),
]


def glob(pattern):
    """A filter pattern of the workflow syntax as a regular expression."""
    out = ""
    for token in re.findall(r"\*\*|\*|\[[^\]]*\]|.", pattern):
        out += {"**": ".*", "*": "[^/]*"}.get(token, token if token[0] in "[+?" else re.escape(token))
    return re.compile(out + r"\Z")


def starts(event, ref):
    if event not in triggers:
        return False
    trigger = triggers[event] or {}
    if event == "pull_request":
        return True
    kind, name = ("tags", ref[len("refs/tags/"):]) if ref.startswith("refs/tags/") else (
        "branches", ref[len("refs/heads/"):])
    return any(glob(p).match(name) for p in trigger.get(kind, []))


def holds(condition, ref):
    if condition is None:
        return True
    match = re.fullmatch(r"(?:\$\{\{\s*)?startsWith\(github\.ref,\s*'([^']*)'\)(?:\s*\}\})?", condition.strip())
    if not match:
        sys.exit(f"{workflow_path}: an if: this rehearsal does not read: {condition}")
    return ref.startswith(match.group(1))


def linux(job):
    return "container" in job or str(job.get("runs-on", "")).startswith("ubuntu")


def copy_sources(to):
    """The sources as a checkout gives them: the files Git knows of."""
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           capture_output=True, check=True, text=True).stdout
    for name in filter(None, files.split("\0")):
        os.makedirs(os.path.join(to, os.path.dirname(name)), exist_ok=True)
        shutil.copy2(name, os.path.join(to, name), follow_symlinks=False)


def rehearse(job_id, job, env, refusal):
    """Runs a job's steps; whether it failed. A job that must be refused
    fails unless a step stops with the refusal, as a workflow error."""
    for number, step in enumerate(job["steps"], 1):
        name = step.get("name", step.get("uses", step.get("run", "").splitlines()[0] if "run" in step else ""))
        if step.get("uses", "").startswith("actions/checkout@"):
            copy_sources(env["GITHUB_WORKSPACE"])
            print(f"   step {number} ({name}): the sources copied")
            continue
        if "run" not in step:
            sys.exit(f"{workflow_path}: job {job_id}, step {number} uses {step['uses']}, not rehearsed here")
        script = step["run"]
        if script.lstrip().startswith("apt-get") or "\napt-get" in script:
            print(f"   step {number} ({name}): left out, the container's install")
            continue
        if "GH_TOKEN" in step.get("env", {}) or re.search(r"^\s*gh ", script, re.M):
            print(f"   step {number} ({name}): left out, a GitHub call")
            continue
        scripts = ["bash .ci/run --list", "bash .ci/run package"] if script.strip() == "bash .ci/run" else [script]
        for script in scripts:
            print(f"   step {number}: {script}")
            result = subprocess.run(["bash", "--noprofile", "--norc", "-eo", "pipefail", "-c", script],
                                    cwd=env["GITHUB_WORKSPACE"], env=env, capture_output=True, text=True)
            output = result.stdout + result.stderr
            if script == "bash .ci/run --list" and result.stdout != steps_here:
                print(f"   the steps listed differ from those listed here:\n{result.stdout}")
                return True
            if result.returncode and refusal:
                if f"::error::{refusal}" in output:
                    print(f"   refused, as it must be: {refusal}")
                    return False
                print(f"   failed, but not with: {refusal}\n{output}")
                return True
            if result.returncode:
                print(f"   failed, status {result.returncode}:\n{output}")
                return True
    if refusal:
        print(f"   went through, where a release must stop with: {refusal}")
        return True
    return False


failed = False
for title, event, ref, variables, refusal in EVENTS:
    if not starts(event, ref):
        sys.exit(f"{workflow_path}: {title} ({ref}) starts no run")
    print(f"\n== {title}: {event}, {ref}")
    for job_id, job in workflow["jobs"].items():
        if not linux(job):
            continue
        if not holds(job.get("if"), ref):
            print(f"-- job {job_id}: not run, its if: {job['if']} does not hold")
            continue
        workspace = os.path.abspath(os.path.join(scratch, f"{event}-{ref.replace('/', '-')}-{job_id}"))
        shutil.rmtree(workspace, ignore_errors=True)
        os.makedirs(os.path.join(workspace, "temp"))
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("GITHUB_", "RUNNER_")) and key != "CI"}
        # As the runner gives a YAML value: true and false in lower case.
        env.update({key: str(value).lower() if isinstance(value, bool) else str(value)
                    for key, value in job.get("env", {}).items()})
        env.update({
            "CI": env.get("CI", "true"), "GITHUB_ACTIONS": "true", "GITHUB_EVENT_NAME": event, "GITHUB_REF": ref,
            "GITHUB_REF_NAME": re.sub(r"^refs/(heads|tags|pull)/", "", ref), "GITHUB_SHA": sha,
            "GITHUB_REPOSITORY": "filestreams/filestreams", "GITHUB_JOB": job_id, "GITHUB_WORKFLOW": workflow["name"],
            "GITHUB_WORKSPACE": os.path.join(workspace, "source"), "RUNNER_OS": "Linux",
            "RUNNER_TEMP": os.path.join(workspace, "temp"), **variables})
        print(f"-- job {job_id}")
        failed = rehearse(job_id, job, env, refusal) or failed
        shutil.rmtree(workspace, ignore_errors=True)
sys.exit(1 if failed else 0)
