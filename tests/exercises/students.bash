#!/usr/bin/env bash
# The students' copy: no solutions, each main.cpp tracked; its quick start;
# its workflow's commands run in a clone of it, as the workflow runs them
# (all but the packages' install), with the points each grader step gives:
# none for the starters, all for the solutions; and actionlint on it.
# What runs only on GitHub (the runner, the container, the actions
# themselves) is not rehearsed.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
run() (
  local top=$PWD dir
  dir=$(mktemp -d)
  cmake -P exercises/students.cmake "$dir/copy"
  cd "$dir/copy"
  [[ ! -e exercises/solutions ]] || { echo "the students' copy holds exercises/solutions" >&2 && return 1; }
  git init --quiet && git add -A && git -c user.name=t -c user.email=t@t commit --quiet -m copy
  local exercise
  for exercise in exercises/[0-9]*-*/; do
    git ls-files --error-unmatch "${exercise}main.cpp" >/dev/null
  done
  echo "each exercise's main.cpp tracked"
  cmake --workflow --preset default
  ! ctest --test-dir build/default -N | grep -q '/solution$' || { echo "the copy has solution tests" >&2 && return 1; }
  git clone --quiet "$PWD" ../clone
  cd ../clone
  python3 - .github/workflows/classroom.yml "$top/exercises/solutions" <<'PY'
import glob, os, shutil, subprocess, sys, yaml
steps = yaml.safe_load(open(sys.argv[1]))["jobs"]["exercises"]["steps"]
for step in steps:
    if "run" in step and "apt-get" not in step["run"]:
        subprocess.run(step["run"], shell=True, check=True)
graders = [s for s in steps if "autograding-command-grader" in s.get("uses", "")]
def points():
    got = 0
    for s in graders:
        w = s["with"]
        ran = subprocess.run(w["command"], shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        got += int(w["max-score"]) if ran.returncode == 0 else 0
    return got
full = sum(int(s["with"]["max-score"]) for s in graders)
if len(graders) != len(glob.glob("exercises/[0-9]*-*/")) or points() != 0:
    sys.exit("the starters earn points, or an exercise has no grader step")
for solution in glob.glob(sys.argv[2] + "/*.cpp"):
    shutil.copy(solution, "exercises/%s/main.cpp" % os.path.basename(solution)[:-4])
if points() != full:
    sys.exit("the solutions do not earn every point")
print("the workflow's commands: the starters earn 0 points, the solutions %d of %d" % (full, full))
PY
  cd "$top"
  npm ci --prefix .ci --no-audit --no-fund >/dev/null
  node .ci/actionlint.cjs "$dir/copy/.github/workflows/classroom.yml"
  rm -rf "$dir"
)
run
