#!/usr/bin/env python3
"""Rehearses the hosted workflow's Linux jobs as the runner runs them, for a
push to main, a pull request, a push of the version's tag and one of a wrong
tag (which must stop with its reason). The container's root is made once
under SCRATCH from Debian 12's packages with debootstrap --variant=minbase
(the image's tools alone), and each job runs in a fresh copy of it (apt's
downloads kept between jobs), on 4 of this machine's CPUs, as on the runner.
Each job gets a workspace, /__w/filestreams/filestreams, owned by the
runner's user (uid 1001) while the steps run as root, and a checkout made by
git of the commit: HEAD, and for the pull request a merge commit of HEAD into
main (what is not committed is not rehearsed). Each run: step is written to
a file and run with its shell (a container job's default: sh -e {0}), with
the runner's variables and its env:, working-directory:, if:,
continue-on-error: and timeout-minutes:, in the order of the needs:. The
linux job's `bash .ci/run` runs whole for the push to main
(its hosted step, this rehearsal, skipped, as on the runner: GITHUB_ACTIONS
is set) and as `bash .ci/run package`, the step that reads the event, for
the others. A step that calls GitHub (with GH_TOKEN) runs against a stand-in
gh, which records its calls and keeps the repository's releases, and whose
first list after a create lacks the new release, once for each state a
tag's release may be in; each outcome is checked. The jobs on
other systems are not rehearsed, and said so, and so are the jobs that need
them. Any other key, value or action stops the rehearsal, naming it. Exits
77, saying why, where this machine allows no chroot.
  hosted.py WORKFLOW SCRATCH"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time

import yaml

workflow_path, scratch = sys.argv[1], os.path.abspath(sys.argv[2])
base, root = os.path.join(scratch, "root"), os.path.join(scratch, "job")
logs, archives = os.path.join(scratch, "logs"), os.path.join(scratch, "apt-archives")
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


def git(*args):
    return subprocess.run(["git", *args], stdout=subprocess.PIPE, text=True, check=True).stdout.strip()


# A pull request's run checks out a merge commit of its branch into main, as
# refs/pull/N/merge is; where main is not here, or does not merge, into the
# commit the branch starts from.
head = git("rev-parse", "HEAD")
main = subprocess.run(["git", "rev-parse", "--verify", "-q", "main"], stdout=subprocess.PIPE, text=True).stdout.strip()
into = main if main not in ("", head) else git("rev-parse", "HEAD~1")
if subprocess.run(["git", "merge-tree", "--write-tree", into, head], stdout=subprocess.DEVNULL).returncode:
    into = git("merge-base", into, head)  # a conflict: into the commit where HEAD left main
merge = git("commit-tree", git("merge-tree", "--write-tree", into, head), "-p", into, "-p", head, "-m", "Merge")
print(f"-- the pull request's merge commit: {merge}, of HEAD into {into}")

# Each event: its name, its ref, what the runner sets, the linux job's
# .ci/run, and, for a tag that is not the version, the message it must stop with.
EVENTS = [
    ("a push to main", "push", "refs/heads/main", {"GITHUB_REF_TYPE": "branch", "GITHUB_SHA": head},
     "bash .ci/run", None),
    ("a pull request", "pull_request", "refs/pull/7/merge", {"GITHUB_REF_TYPE": "branch", "GITHUB_HEAD_REF": "topic",
                                                              "GITHUB_BASE_REF": "main", "GITHUB_SHA": merge},
     "bash .ci/run package", None),
    (f"a push of the tag v{version}", "push", f"refs/tags/v{version}", {"GITHUB_REF_TYPE": "tag", "GITHUB_SHA": head},
     "bash .ci/run package", None),
    ("a push of the tag v0.0.0", "push", "refs/tags/v0.0.0", {"GITHUB_REF_TYPE": "tag", "GITHUB_SHA": head},
     "bash .ci/run package",
     f"the tag v0.0.0 does not name the project's version: a release of {version} needs the tag v{version}"),
]


def glob(pattern):
    """A filter pattern of the workflow syntax as a regular expression."""
    out = ""
    for token in re.findall(r"\*\*|\*|\[[^\]]*\]|.", pattern):
        out += {"**": ".*", "*": "[^/]*"}.get(token, token if token[0] in "[+?" else re.escape(token))
    return re.compile(out + r"\Z")


def starts(event, ref):
    if event not in workflow["on"] or event == "pull_request":
        return event in workflow["on"]
    trigger = workflow["on"][event] or {}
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
    """env: as the runner gives it: true and false in lower case; no expression
    but the workflow's token, which the stand-in gh is given in its place."""
    out = {}
    for key, value in (mapping or {}).items():
        if "${{" in str(value) and (key, value) != ("GH_TOKEN", "${{ github.token }}"):
            stop(where, f"env.{key}", value)
        out[key] = str(value).lower() if isinstance(value, bool) else str(value).replace("${{ github.token }}", "-")
    return out


def make_root():
    """The container's root as debootstrap leaves it, made once: Debian 12's
    minimal base and its apt sources as the image's."""
    if not os.path.exists(os.path.join(base, "etc/debian_version.made")):
        shutil.rmtree(base, ignore_errors=True)
        print(f"-- making the container's root in {base} (debootstrap --variant=minbase bookworm)", flush=True)
        subprocess.run(["debootstrap", "--variant=minbase", "bookworm", base, "http://deb.debian.org/debian"],
                       stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(base, "etc/apt/sources.list"), "w", encoding="utf-8") as f:
            for suite in ("bookworm main", "bookworm-updates main"):
                f.write(f"deb http://deb.debian.org/debian {suite}\n")
            f.write("deb http://deb.debian.org/debian-security bookworm-security main\n")
        open(os.path.join(base, "etc/debian_version.made"), "w").close()


class Root:
    """A job's fresh copy of the root, with what Docker gives a container
    (/proc, /sys, a /dev of its own, /dev/shm) and this machine's way out
    (its name server, the certificate authorities it adds, npm's file of
    them); apt's downloads kept in SCRATCH. Unmounted and removed at the end."""

    def __enter__(self):
        shutil.rmtree(root, ignore_errors=True)
        subprocess.run(["cp", "-a", "--reflink=auto", base, root], check=True)
        self.done = []
        shutil.copy("/etc/resolv.conf", os.path.join(root, "etc/resolv.conf"))
        if os.path.exists("/etc/npmrc"):
            shutil.copy("/etc/npmrc", os.path.join(root, "etc/npmrc"))
        if os.path.isdir("/usr/local/share/ca-certificates"):
            shutil.copytree("/usr/local/share/ca-certificates", root + "/usr/local/share/ca-certificates",
                            dirs_exist_ok=True)
        os.makedirs(os.path.join(archives, "partial"), exist_ok=True)
        self.mount(["--bind", archives], "var/cache/apt/archives")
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
        os.makedirs(os.path.join(root, "github"))
        os.link(bundle, os.path.join(root, "github/source.bundle"))
        return self

    def mount(self, args, where):
        subprocess.run(["mount", *args, os.path.join(root, where)], check=True)
        self.done.append(os.path.join(root, where))

    def __exit__(self, *exc):
        for where in reversed(self.done):
            subprocess.run(["umount", "--lazy", where], check=False)
        shutil.rmtree(root, ignore_errors=True)


CPUS = sorted(os.sched_getaffinity(0))[:4]  # the runner's 4


def in_root(command, env, cwd, log, timeout):
    """A command's status, run in the root as root, in cwd, on the runner's 4 CPUs."""
    def enter():
        os.sched_setaffinity(0, CPUS)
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
    for command in (["init", "--quiet"], ["fetch", "--quiet", "--depth=1", "/github/source.bundle", env["GITHUB_SHA"]],
                    ["checkout", "--quiet", "--force", "--detach", "FETCH_HEAD"]):
        if in_root(safe + command, env, "/", log, None):
            return "the checkout failed"
    return None


# The stand-in gh: each call recorded in calls, the repository's releases
# kept in releases.json; the list of releases, a release deleted or
# published by its id, and gh release create, as GitHub answers them (a
# published release holds its tag; --jq applied by jq, as gh applies it),
# but that the first list after a create lags: it lacks the new release.
STAND_IN = r"""#!/usr/bin/python3
import hashlib, json, os, subprocess, sys
here, args, repo = os.path.dirname(sys.argv[0]), sys.argv[1:], os.environ["GITHUB_REPOSITORY"]
with open(here + "/calls", "a") as f:
    f.write(json.dumps(args) + "\n")
releases = json.load(open(here + "/releases.json"))
def option(name):
    return args[args.index(name) + 1] if name in args else None
out, path = None, next((a for a in args if a.startswith("repos/")), "").split("/")
by_id = [r for r in releases if path[-1:] == [str(r["id"])]]
if args[0] == "api" and path == ["repos", *repo.split("/"), "releases?per_page=100"] and not option("--method"):
    new = open(here + "/new").read() if os.path.exists(here + "/new") else ""
    out = [{k: r[k] for k in ("id", "tag_name", "draft")} for r in releases if str(r["id"]) != new]
    if new:
        os.rename(here + "/new", here + "/lagged")
elif args[0] == "api" and by_id and path[:-1] == ["repos", *repo.split("/"), "releases"] and (
        option("--method"), option("-F")) in (("DELETE", None), ("PATCH", "draft=false")):
    releases.remove(by_id[0]) if option("--method") == "DELETE" else by_id[0].update(draft=False)
    out = None if option("--method") == "DELETE" else {**by_id[0], "html_url": "https://github.com/" + repo}
elif args[:2] == ["release", "create"] and option("--repo") == repo and "--draft" in args:
    if any(r["tag_name"] == args[2] and not r["draft"] for r in releases):
        sys.exit("HTTP 422: Validation Failed (tag_name already_exists)")
    values = {option(o) for o in ("--repo", "--title", "--notes")}
    assets = {a: hashlib.sha256(open(a, "rb").read()).hexdigest() for a in args[3:] if a[0] != "-" and a not in values}
    releases.append({"id": max(r["id"] for r in releases) + 1, "tag_name": args[2], "draft": True, "assets": assets})
    open(here + "/new", "w").write(str(releases[-1]["id"]))
else:
    sys.exit("the stand-in gh does not know the call: gh " + " ".join(args))
json.dump(releases, open(here + "/releases.json", "w"))
if out is not None and option("--jq"):
    jq = subprocess.run([here + "/jq", "-r", option("--jq")], input=json.dumps(out), stdout=subprocess.PIPE,
                        text=True, check=True, env={"LD_LIBRARY_PATH": here})
    print(jq.stdout, end="")
elif out is not None:
    print(json.dumps(out))
"""


def states(tag):
    """Each state the tag's release may be in when the job runs, what it
    must end in (None: as it was), and a word its output must hold; beside
    it, another tag's release, which is never touched."""
    other = {"id": 7, "tag_name": "v0.9.0", "draft": False, "assets": {"SHA256SUMS": "0"}}
    return [("no release yet", [other], "published:"),
            ("a draft an earlier run left, with the zip alone",
             [other, {"id": 41, "tag_name": tag, "draft": True, "assets": {f"filestreams-{version}-win32.zip": "0"}}],
             "deleted"),
            ("a published release", [other, {"id": 40, "tag_name": tag, "draft": False, "assets": {"README": "0"}}],
             "nothing is replaced")]


def stand_in(script, env, cwd, log, timeout):
    """A step that calls GitHub, run on each state of the release: None, or what went wrong."""
    folder = os.path.join(root, "github/stand-in")
    os.makedirs(folder)
    with open(os.path.join(folder, "gh"), "w", encoding="utf-8") as f:
        f.write(STAND_IN)
    os.chmod(os.path.join(folder, "gh"), 0o755)
    for file in ("/usr/bin/jq", "/lib/x86_64-linux-gnu/libjq.so.1", "/lib/x86_64-linux-gnu/libonig.so.5"):
        shutil.copy(file, folder)  # this machine's jq, Debian 12's, as the root's
    env = {**env, "PATH": "/github/stand-in:" + env["PATH"]}
    tag = env["GITHUB_REF_NAME"]
    for state, releases, said in states(tag):
        for name, content in (("releases.json", json.dumps(releases)), ("calls", "")):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(content)
        for name in ("new", "lagged"):
            if os.path.exists(os.path.join(folder, name)):
                os.remove(os.path.join(folder, name))
        start = os.path.getsize(log) if os.path.exists(log) else 0
        status = in_root(script, env, cwd, log, timeout)
        with open(log, encoding="utf-8") as f:
            output = f.read()[start:]
        after = json.load(open(os.path.join(folder, "releases.json"), encoding="utf-8"))
        calls = open(os.path.join(folder, "calls"), encoding="utf-8").read().splitlines()
        lagged = ", its list lagging once" if os.path.exists(os.path.join(folder, "lagged")) else ""
        print(f"   {state}: status {status}, gh called {len(calls)} times{lagged}: " +
              "; ".join(" ".join(c for c in json.loads(call) if len(c) < 60)[:110] for call in calls), flush=True)
        ours = [r for r in after if r["tag_name"] == tag]
        made = f"{root}{WORKSPACE}/build/package"  # where the release job's .ci/package leaves them
        files = {name: hashlib.sha256(open(f"{made}/{name}", "rb").read()).hexdigest()
                 for name in (f"filestreams-{version}-win32.zip", "SHA256SUMS", "SHA256SUMS-unpacked")
                 if os.path.exists(f"{made}/{name}")}
        wrong = (f"status {status}" if status else
                 f"the output lacks '{said}'" if said not in output else
                 "another tag's release changed" if after[0] != releases[0] else
                 ("the published release changed" if after != releases else None) if "published" in state else
                 "not one published release of the tag, holding the three files as they are here"
                 if len(ours) != 1 or ours[0]["draft"] or ours[0]["assets"] != files or len(files) != 3 else None)
        if wrong:
            return f"{state}: {wrong}"
        with open(log, "a", encoding="utf-8") as f:
            f.write(f"-- {state}: as it must be\n")
    return None


def rehearse(job_id, job, event_env, ci_run, refusal, title):
    """A job's steps in the root: passed, failed, or refused (stopped with the refusal it must stop with)."""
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
    for path in (WORKSPACE, TEMP, HOME):
        os.makedirs(root + path)
    for part in ("__w", "__w/filestreams", WORKSPACE[1:], TEMP[1:]):
        os.chown(os.path.join(root, part), RUNNER_UID, RUNNER_UID)
    env = {"HOME": HOME, "PATH": PATH, "CI": "true", "GITHUB_ACTIONS": "true", "GITHUB_JOB": job_id,
           "GITHUB_WORKSPACE": WORKSPACE, "RUNNER_TEMP": TEMP, "RUNNER_OS": "Linux",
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
        step_env = {**env, **values(where, step.get("env"))}
        if str(step.get("uses", "")).startswith("actions/checkout@"):
            print(f"   step {number}: {step['uses']}: git fetches {env['GITHUB_SHA']} into the workspace", flush=True)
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
            command = SHELLS[shell].format(file).split()
            if "GH_TOKEN" in step_env:
                print(f"   step {number} ({name}): against a stand-in gh, for each state of the release", flush=True)
                failure = stand_in(command, step_env, cwd, log, timeout)
            else:
                print(f"   step {number}: {SHELLS[shell].format(file)}: {script.strip().splitlines()[0]}", flush=True)
                status = in_root(command, step_env, cwd, log, timeout)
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


def needs(job):
    return [job["needs"]] if isinstance(job.get("needs"), str) else job.get("needs", [])


for job_id, job in workflow["jobs"].items():
    for need in needs(job):
        if need not in workflow["jobs"]:
            sys.exit(f"{workflow_path}: job {job_id} needs {need}, which is no job")
make_root()
# The commits, as the checkout fetches them, read once: a commit made
# meanwhile is not rehearsed.
bundle = os.path.join(scratch, "source.bundle")
git("update-ref", "refs/hosted/merge", merge)
git("bundle", "create", "--quiet", bundle, "HEAD", "refs/hosted/merge")
git("update-ref", "-d", "refs/hosted/merge")
shutil.rmtree(logs, ignore_errors=True)
os.makedirs(logs)
passed, not_rehearsed = True, set()
for title, event, ref, variables, ci_run, refusal in EVENTS:
    if not starts(event, ref):
        sys.exit(f"{workflow_path}: {title} ({ref}) starts no run")
    print(f"\n== {title}: {event}, {ref}", flush=True)
    event_env = {"GITHUB_EVENT_NAME": event, "GITHUB_REF": ref,
                 "GITHUB_REF_NAME": re.sub(r"^refs/(heads|tags|pull)/", "", ref), **variables}
    outcome = {}  # each job done: passed, failed, refused, not rehearsed or not run
    jobs = dict(workflow["jobs"])
    while jobs:
        ready = [j for j, job in jobs.items() if all(n in outcome for n in needs(job))]
        if not ready:
            sys.exit(f"{workflow_path}: the needs: of {', '.join(jobs)} make a cycle")
        for job_id in ready:
            job = jobs.pop(job_id)
            if not linux(job):
                print(f"-- job {job_id}: on {job.get('runs-on')}, not rehearsed here")
                outcome[job_id] = "not rehearsed"
            elif any(outcome[n] == "not rehearsed" for n in needs(job)):
                print(f"-- job {job_id}: not rehearsed, a job it needs is not")
                outcome[job_id] = "not rehearsed"
            elif any(outcome[n] != "passed" for n in needs(job)):
                print(f"-- job {job_id}: not run, a job it needs did not pass")
                outcome[job_id] = "not run"
            elif not holds(f"job {job_id}", job.get("if"), ref):
                print(f"-- job {job_id}: not run, its if: {job['if']} does not hold")
                outcome[job_id] = "not run"
            else:
                print(f"-- job {job_id}, in a fresh root", flush=True)
                with Root():
                    outcome[job_id] = rehearse(job_id, job, event_env, ci_run, refusal, title)
    not_rehearsed |= {j for j, o in outcome.items() if o == "not rehearsed"}
    if "failed" in outcome.values() or (refusal and "refused" not in outcome.values()):
        print(f"== {title}: failed")
        passed = False
    else:
        print(f"== {title}: as it must be, but for the jobs not rehearsed")
with open(os.path.join(scratch, "not-rehearsed"), "w", encoding="utf-8") as f:
    f.write(" ".join(sorted(not_rehearsed)))
sys.exit(0 if passed else 1)
