#!/usr/bin/env bash
# The progress table in a fresh clone: every exercise listed, not started,
# then each line as its program is put in place.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
run() (
  cd "$(mktemp -d)"
  git clone --quiet "$OLDPWD" .
  cmake --preset default -DBUILD_TESTING=OFF >/dev/null
  local exercises folder
  exercises=$(for folder in exercises/[0-9]*-*/; do
    folder=${folder%/} && echo "${folder#exercises/}"
  done | sort -n)
  cmake -P exercises/progress.cmake >log
  cat log
  [[ $(sed -n 's/^\([0-9]*-[a-z]*\) *not started$/\1/p' log) == "$exercises" ]]
  cp exercises/solutions/1-count.cpp exercises/1-count/main.cpp
  cp exercises/2-again/start.cpp exercises/2-again/main.cpp
  echo 'int main() { return x; }' >exercises/3-sum/main.cpp
  cmake -P exercises/progress.cmake >log
  cat log
  grep -qx '1-count *passed: all [0-9]* cases hold' log
  grep -qx '2-again *not passed: [0-9]* of [0-9]* cases hold' log
  grep -qx '3-sum *not passed: does not compile' log
  grep -qx '4-append *not started' log
  grep -qx "Passed 1 of $(wc -l <<<"$exercises") exercises, and started 3." log
  [[ ! -e exercises/4-append/main.cpp ]]
  rm -rf "$PWD"
)
run
