#!/usr/bin/env python3
"""Rehearses the hosted workflow's Linux jobs as the runner runs them, for a
push to main, a pull request, a push of the version's tag and one of a wrong
tag (which must stop with its reason). The container is a root made from
Debian 12's packages with debootstrap --variant=minbase (the image's tools
alone), made once under SCRATCH and reused for every event: each job gets a
fresh workspace, /__w/filestreams/filestreams, owned by the runner's user
(uid 1001) while the steps run as root, and a checkout made by git of the
commit (HEAD: what is not committed is not rehearsed). Each run: step is
written to a file and run with its shell (a container job's default: sh -e {0}),
with the runner's variables and its env:, working-directory:, if:,
continue-on-error: and timeout-minutes:, and the jobs run in the order of
their needs:. The linux job's `bash .ci/run` runs whole for the push to main
(its hosted step, this rehearsal, skipped, as on the runner: GITHUB_ACTIONS
is set) and as `bash .ci/run package`, the step that reads the event, for
the others.
Left out, and said so: the jobs on other systems (taken as passed, for the
jobs that need them) and a step that calls GitHub (with GH_TOKEN). Any other
key, value or action stops the rehearsal, naming it. Exits 77, saying why,
where this machine allows no chroot.
  hosted.py WORKFLOW SCRATCH"""
import os
import re
import shutil
import subprocess
import sys
import time

import yaml

workflow_path, scratch = sys.argv[1], os.path.abspath(sys.argv[2])
root = os.path.join(scratch, "root")
logs = os.path.join(scratch, "logs")
WORKSPACE, TEMP, HOME = "/__w/filestreams/filestreams", "/__w/_temp", "/github/home"
RUNNER_UID = 1001
PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
# The keys rehearsed, at each level; any other stops the rehearsal.
KEYS = {
    "workflow": {"name", "on", "concurrency", "permissions", "jobs"},
    "job": {"name", "runs-on", "container", "timeout-minutes", "env", "steps", "if", "needs", "permissions",
            "defaults"},
    "step": {"name", "run", "uses", "with", "env", "shell", "working-directory", "if", "continue-on-error",
             "timeout-minutes"},
}
# What the container's options give, as the chroot gives it: the right to mount.
OPTIONS = {None, "--cap-add SYS_ADMIN --security-opt apparmor=unconfined"}
# A container job's default is sh -e (the runner does not look for bash in
# a container, as it does on its own system).
SHELLS = {None: "sh -e {0}", "bash": "bash --noprofile --norc -eo pipefail {0}", "sh": "sh -e {0}"}


def stop(where, key, value=None):
    sys.exit(f"{workflow_path}: {where}: {key}" + ("" if value is None else f" {value!r}") +
             ", which this rehearsal does not rehearse")


def check_keys(level, where, mapping):
    for key in mapping:
        if key not in KEYS[level]:
            stop(where, key)


if os.geteuid() != 0 or not shutil.which("debootstrap"):
    print("the rehearsal needs root and debootstrap, to make and enter the container's root: not run", file=sys.stderr)
    sys.exit(77)
if subprocess.run(["unshare", "--mount", "chroot", "/", "true"], stderr=subprocess.DEVNULL).returncode:
    print("this machine allows no chroot (nor mount): the rehearsal is not run", file=sys.stderr)
    sys.exit(77)
with open(workflow_path, encoding="utf-8") as f:
    workflow = yaml.safe_load(f)
# PyYAML reads the key on: as True.
workflow["on"] = workflow.pop(True, workflow.get("on"))
check_keys("workflow", "the workflow", workflow)
version = re.search(r"project\(\s*\S+\s+VERSION\s+(\S+)", open("CMakeLists.txt", encoding="utf-8").read()).group(1)
sha = subprocess.run(["git", "rev-parse", "HEAD"], stdout=subprocess.PIPE, text=True, check=True).stdout.strip()

# Each event: its name, its ref, what the runner sets, the linux job's
# .ci/run, and, for a tag that is not the version, the message it must stop with.
EVENTS = [
    ("a push to main", "push", "refs/heads/main", {"GITHUB_REF_TYPE": "branch"}, "bash .ci/run", None),
    ("a pull request", "pull_request", "refs/pull/7/merge",
     {"GITHUB_REF_TYPE": "branch", "GITHUB_HEAD_REF": "topic", "GITHUB_BASE_REF": "main"}, "bash .ci/run package", None),
    (f"a push of the tag v{version}", "push", f"refs/tags/v{version}", {"GITHUB_REF_TYPE": "tag"},
     "bash .ci/run package", None),
    ("a push of the tag v0.0.0", "push", "refs/tags/v0.0.0", {"GITHUB_REF_TYPE": "tag"}, "bash .ci/run package",
     f"the tag v0.0.0 does not name the project's version: a release of {version} needs the tag v{version}"),
]


def glob(pattern):
    """A filter pattern of the workflow syntax as a regular expression."""
    out = ""
    for token in re.findall(r"\*\*|\*|\[[^\]]*\]|.", pattern):
        out += {"**": ".*", "*": "[^/]*"}.get(token, token if token[0] in "[+?" else re.escape(token))
    return re.compile(out + r"\Z")


def starts(event, ref):
    if event not in workflow["on"]:
        return False
    trigger = workflow["on"][event] or {}
    if event == "pull_request":
        return True
    kind, name = ("tags", ref[len("refs/tags/"):]) if ref.startswith("refs/tags/") else (
        "branches", ref[len("refs/heads/"):])
    return any(glob(p).match(name) for p in trigger.get(kind, []))


def holds(where, condition, ref):
    if condition is None:
        return True
    match = re.fullmatch(r"(?:\$\{\{\s*)?startsWith\(github\.ref,\s*'([^']*)'\)(?:\s*\}\})?", condition.strip())
    if not match:
        stop(where, "if", condition)
    return ref.startswith(match.group(1))


def linux(job):
    return "container" in job or str(job.get("runs-on", "")).startswith("ubuntu")


def values(where, mapping):
    """env: as the runner gives it: true and false in lower case; no expression."""
    for key, value in (mapping or {}).items():
        if "${{" in str(value):
            stop(where, f"env.{key}", value)
    return {key: str(value).lower() if isinstance(value, bool) else str(value) for key, value in (mapping or {}).items()}


def run(args, **kwargs):
    subprocess.run(args, check=True, **kwargs)


def make_root():
    """The container's root, made once: Debian 12's minimal base, its apt
    sources as the image's, and this machine's name server."""
    if not os.path.exists(os.path.join(root, "etc/debian_version.made")):
        shutil.rmtree(root, ignore_errors=True)
        print(f"-- making the container's root in {root} (debootstrap --variant=minbase bookworm)", flush=True)
        run(["debootstrap", "--variant=minbase", "bookworm", root, "http://deb.debian.org/debian"],
            stdout=subprocess.DEVNULL)
        with open(os.path.join(root, "etc/apt/sources.list"), "w", encoding="utf-8") as f:
            for suite in ("bookworm main", "bookworm-updates main"):
                f.write(f"deb http://deb.debian.org/debian {suite}\n")
            f.write("deb http://deb.debian.org/debian-security bookworm-security main\n")
        open(os.path.join(root, "etc/debian_version.made"), "w").close()
    # This machine's way out, which the runner does not need: its name
    # server, the certificate authorities it adds, and npm's file of them.
    shutil.copy("/etc/resolv.conf", os.path.join(root, "etc/resolv.conf"))
    if os.path.exists("/etc/npmrc"):
        shutil.copy("/etc/npmrc", os.path.join(root, "etc/npmrc"))
    authorities = "/usr/local/share/ca-certificates"
    if os.path.isdir(authorities):
        shutil.copytree(authorities, root + authorities, dirs_exist_ok=True)
        if os.path.exists(os.path.join(root, "usr/sbin/update-ca-certificates")):
            run(["chroot", root, "update-ca-certificates"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Mounts:
    """What Docker gives a container: /proc, /sys, a /dev of its own with
    the usual devices and /dev/shm; unmounted at the end."""

    def __enter__(self):
        self.done = []
        self.mount(["-t", "proc", "proc"], "proc")
        self.mount(["-t", "sysfs", "-o", "ro", "sysfs"], "sys")
        self.mount(["-t", "tmpfs", "-o", "mode=755", "tmpfs"], "dev")
        for device in ("null", "zero", "full", "random", "urandom", "tty"):
            open(os.path.join(root, "dev", device), "w").close()
            self.mount(["--bind", f"/dev/{device}"], f"dev/{device}")
        os.makedirs(os.path.join(root, "dev/shm"))
        os.makedirs(os.path.join(root, "dev/pts"))
        self.mount(["-t", "devpts", "-o", "newinstance,ptmxmode=0666", "devpts"], "dev/pts")
        os.symlink("pts/ptmx", os.path.join(root, "dev/ptmx"))
        for number, name in enumerate(("stdin", "stdout", "stderr")):
            os.symlink(f"/proc/self/fd/{number}", os.path.join(root, "dev", name))
        os.symlink("/proc/self/fd", os.path.join(root, "dev/fd"))
        return self

    def mount(self, args, where):
        run(["mount", *args, os.path.join(root, where)])
        self.done.append(os.path.join(root, where))

    def __exit__(self, *exc):
        for where in reversed(self.done):
            subprocess.run(["umount", "--lazy", where], check=False)


def in_root(command, env, cwd, log, timeout):
    """Runs a command in the root as root, in cwd; its status."""
    def enter():
        os.chroot(root)
        os.chdir(cwd)
    with open(log, "a", encoding="utf-8") as out:
        try:
            return subprocess.run(command, env=env, preexec_fn=enter, stdout=out, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write(f"\n(stopped after {timeout} seconds)\n")
            return 124


def checkout(where, step, env, log):
    """As actions/checkout does with git: a fetch of the commit into the
    workspace, trusted for its own git calls alone (set-safe-directory)."""
    for key, value in (step.get("with") or {}).items():
        if (key, value) != ("persist-credentials", False):
            stop(where, f"with.{key}", value)
    if not os.path.exists(os.path.join(root, "usr/bin/git")):
        return "no git in the container: the checkout would download the files, with no repository"
    safe = ["git", "-c", f"safe.directory={WORKSPACE}", "-C", WORKSPACE]
    for command in (["init", "--quiet"], ["fetch", "--quiet", "--depth=1", "/github/source.bundle", sha],
                    ["checkout", "--quiet", "--force", "--detach", "FETCH_HEAD"]):
        if in_root(safe + command, env, "/", log, None):
            return "the checkout failed"
    return None


def rehearse(job_id, job, event_env, ci_run, refusal, title):
    """Runs a job's steps in the root: passed, failed, or refused (stopped
    with the refusal it must stop with)."""
    where = f"job {job_id}"
    check_keys("job", where, job)
    container = job.get("container")
    image, options = (container, None) if isinstance(container, str) else (
        container.get("image"), container.get("options"))
    if isinstance(container, dict) and set(container) - {"image", "options"}:
        stop(where, "container." + sorted(set(container) - {"image", "options"})[0])
    if image != "debian:12":
        stop(where, "container.image", image)
    if options not in OPTIONS:
        stop(where, "container.options", options)
    defaults = (job.get("defaults") or {}).get("run") or {}
    if set(job.get("defaults") or {}) - {"run"} or set(defaults) - {"shell", "working-directory"}:
        stop(where, "defaults", job["defaults"])
    for path in (WORKSPACE, TEMP):
        full = root + path
        shutil.rmtree(full, ignore_errors=True)
        os.makedirs(full)
        for part in ("__w", "__w/filestreams", path.lstrip("/")):
            os.chown(os.path.join(root, part), RUNNER_UID, RUNNER_UID)
    shutil.rmtree(root + HOME, ignore_errors=True)  # the runner's /github/home, fresh
    os.makedirs(root + HOME)
    env = {"HOME": HOME, "PATH": PATH, "CI": "true", "GITHUB_ACTIONS": "true", "GITHUB_JOB": job_id,
           "GITHUB_WORKSPACE": WORKSPACE, "RUNNER_TEMP": TEMP, "RUNNER_OS": "Linux", "GITHUB_SHA": sha,
           "GITHUB_REPOSITORY": "filestreams/filestreams", "GITHUB_WORKFLOW": workflow["name"],
           **event_env, **values(where, job.get("env"))}
    deadline = time.monotonic() + 60 * job.get("timeout-minutes", 360)
    log_name = re.sub(r"[^\w.-]+", "-", f"{title}-{job_id}")
    for number, step in enumerate(job["steps"], 1):
        where = f"job {job_id}, step {number}"
        check_keys("step", where, step)
        name = step.get("name") or step.get("uses") or step["run"].splitlines()[0]
        log = os.path.join(logs, f"{log_name}-{number}.log")
        if not holds(where, step.get("if"), event_env["GITHUB_REF"]):
            print(f"   step {number} ({name}): not run, its if: does not hold")
            continue
        if "GH_TOKEN" in (step.get("env") or {}):
            print(f"   step {number} ({name}): left out, a call to GitHub")
            continue
        step_env = {**env, **values(where, step.get("env"))}
        if str(step.get("uses", "")).startswith("actions/checkout@"):
            print(f"   step {number}: {step['uses']}: git fetches {sha} into the workspace", flush=True)
            failure = checkout(where, step, step_env, log)
        elif "uses" in step:
            stop(where, "uses", step["uses"])
        else:
            script = ci_run if step["run"].strip() == "bash .ci/run" else step["run"]
            shell = step.get("shell", defaults.get("shell"))
            if shell not in SHELLS:
                stop(where, "shell", shell)
            file = f"{TEMP}/step-{number}.sh"
            with open(root + file, "w", encoding="utf-8") as f:
                f.write(script)
            cwd = os.path.join(WORKSPACE, step.get("working-directory", defaults.get("working-directory", ".")))
            timeout = min(deadline - time.monotonic(), 60 * step.get("timeout-minutes", 360))
            print(f"   step {number}: {SHELLS[shell].format(file)}: {script.strip().splitlines()[0]}", flush=True)
            status = in_root(SHELLS[shell].format(file).split(), step_env, cwd, log, timeout)
            failure = status and f"status {status}"
        if failure and refusal:
            output = open(log, encoding="utf-8", errors="replace").read()
            if f"::error::{refusal}" in output:
                print(f"   stopped, as it must be: {refusal}")
                return "refused"
        if failure and step.get("continue-on-error") is True:
            print(f"   failed ({failure}), and the job goes on (continue-on-error)")
        elif failure:
            print(f"   failed, {failure}; the last lines of {log}:")
            lines = open(log, encoding="utf-8", errors="replace").read().splitlines() if os.path.exists(log) else []
            print("\n".join("     " + line for line in lines[-40:]))
            return "failed"
    if refusal:
        print(f"   went through, where it must stop with: {refusal}")
        return "failed"
    return "passed"


for job_id, job in workflow["jobs"].items():
    for need in [job["needs"]] if isinstance(job.get("needs"), str) else job.get("needs", []):
        if need not in workflow["jobs"]:
            sys.exit(f"{workflow_path}: job {job_id} needs {need}, which is no job")
make_root()
# The commit, as the checkout fetches it, read once: a commit made meanwhile
# is not rehearsed.
os.makedirs(os.path.join(root, "github"), exist_ok=True)
run(["git", "bundle", "create", "--quiet", os.path.join(root, "github/source.bundle"), "HEAD"])
shutil.rmtree(logs, ignore_errors=True)
os.makedirs(logs)
passed = True
with Mounts():
    for title, event, ref, variables, ci_run, refusal in EVENTS:
        if not starts(event, ref):
            sys.exit(f"{workflow_path}: {title} ({ref}) starts no run")
        print(f"\n== {title}: {event}, {ref}", flush=True)
        event_env = {"GITHUB_EVENT_NAME": event, "GITHUB_REF": ref,
                     "GITHUB_REF_NAME": re.sub(r"^refs/(heads|tags|pull)/", "", ref), **variables}
        outcome = {}  # each job done: passed (or taken as passed), failed, refused or not run
        jobs = dict(workflow["jobs"])
        while jobs:
            ready = [j for j, job in jobs.items()
                     if all(n in outcome for n in ([job["needs"]] if isinstance(job.get("needs"), str)
                                                   else job.get("needs", [])))]
            if not ready:
                sys.exit(f"{workflow_path}: the needs: of {', '.join(jobs)} make a cycle")
            for job_id in ready:
                job = jobs.pop(job_id)
                needs = [job["needs"]] if isinstance(job.get("needs"), str) else job.get("needs", [])
                if not linux(job):
                    print(f"-- job {job_id}: on {job.get('runs-on')}, not rehearsed here: taken as passed")
                    outcome[job_id] = "passed"
                elif any(outcome[n] != "passed" for n in needs):
                    print(f"-- job {job_id}: not run, a job it needs did not pass")
                    outcome[job_id] = "not run"
                elif not holds(f"job {job_id}", job.get("if"), ref):
                    print(f"-- job {job_id}: not run, its if: {job['if']} does not hold")
                    outcome[job_id] = "not run"
                else:
                    print(f"-- job {job_id}", flush=True)
                    outcome[job_id] = rehearse(job_id, job, event_env, ci_run, refusal, title)
        if "failed" in outcome.values() or (refusal and "refused" not in outcome.values()):
            print(f"== {title}: failed")
            passed = False
        else:
            print(f"== {title}: as it must be")
sys.exit(0 if passed else 1)
