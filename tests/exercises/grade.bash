#!/usr/bin/env bash
# A class of three graded in a fresh clone: one with every solution (in
# N-NAME/ folders), one with every starter (as a clone of the students'
# copy has them), and one whose programs do not compile, loop, delete the
# clone's README.md and the first student's files, and print without end.
# Each gets what it earned, and the clone and the submissions are as they
# were.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
# A check this machine cannot make: its reason, and status 77.
skip() {
  echo "skipped: $*"
  exit 77
}
run() (
  cd "$(mktemp -d)"
  git clone --quiet "$OLDPWD" source
  cd source
  cmake --preset default -DBUILD_TESTING=OFF >/dev/null
  local class=$PWD/../class exercise
  for exercise in exercises/[0-9]*-*/; do
    exercise=${exercise%/} && exercise=${exercise#exercises/}
    mkdir -p "$class/ada/$exercise" "$class/bob/exercises/$exercise"
    cp "exercises/solutions/$exercise.cpp" "$class/ada/$exercise/main.cpp"
    cp "exercises/$exercise/start.cpp" "$class/bob/exercises/$exercise/main.cpp"
  done
  mkdir -p "$class"/cy/{1-count,2-again,3-sum,4-append}
  echo 'int main() { return x; }' >"$class/cy/1-count/main.cpp"
  echo 'int main() { for (;;) {} }' >"$class/cy/2-again/main.cpp"
  printf '#include <filesystem>\nint main() { std::error_code e; std::filesystem::remove("%s", e); std::filesystem::remove_all("%s", e); return 1; }\n' \
    "$PWD/README.md" "$class/ada" >"$class/cy/3-sum/main.cpp"
  printf '#include <iostream>\nint main() { for (;;) { std::cout << "again\\n"; } }\n' >"$class/cy/4-append/main.cpp"
  local before
  before=$(cd "$class" && find . -type f -exec sha256sum {} + | sort)
  cmake -P exercises/grade.cmake "$class" ../out | tee ../log
  if grep -q 'could not make a sandbox' ../log; then
    cd .. && rm -rf "$PWD"
    skip "unshare cannot make the grading's sandbox here"
  fi
  grep -q 'in a sandbox that can write its own folder alone' ../log
  [[ -z $(git status --porcelain) ]] || { git status --short >&2 && return 1; }
  [[ $(cd "$class" && find . -type f -exec sha256sum {} + | sort) == "$before" ]] || { echo "a submission was changed" >&2 && return 1; }
  python3 - ../out exercises/[0-9]*-*/ <<'PY'
import csv, sys, xml.dom.minidom
out, count = sys.argv[1], len(sys.argv) - 2
rows = list(csv.DictReader(open(out + "/grades.csv")))
def ok(cond, row):
    if not cond:
        sys.exit("grades.csv: wrong row %s" % row)
cy = {"1-count": "does not compile", "2-again": "not passed", "3-sum": "not passed", "4-append": "not passed"}
for r in rows:
    held, cases = int(r["held"]), int(r["cases"])
    if r["student"] == "ada":
        ok(r["status"] == "passed" and held == cases > 0, r)
    elif r["student"] == "bob":
        ok(r["status"] == "not passed" and held < cases, r)
    else:
        ok(r["student"] == "cy" and r["status"] == cy.get(r["exercise"], "not submitted") and held == 0 < cases, r)
for student in ("ada", "bob", "cy"):
    ok(sum(r["student"] == student for r in rows) == count, student)
    xml.dom.minidom.parse("%s/%s.xml" % (out, student))
print("grades.csv: each student's rows as earned; each student's JUnit XML reads")
PY
  grep -q 'stopped after 10 s' ../out/cy/2-again.txt
  grep -q 'printed more than' ../out/cy/4-append.txt
  cd .. && rm -rf "$PWD"
)
run
