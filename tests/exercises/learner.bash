#!/usr/bin/env bash
# exercises/README.md's first exercise, as a learner meets it in a fresh
# clone in a folder named with [ ], a space and a letter outside ASCII: the
# starter's check fails, a file that does not compile gets the compiler's
# message without its command line, a correct program that warns passes
# with its warning shown, and three checks run at once each pass. The report
# is on standard output. A configure there with tests has the exercises'.
# The Windows build without tests checks under Wine.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
run() (
  local dir
  dir="$(mktemp -d)/x [1] é"
  git clone --quiet "$PWD" "$dir"
  cd "$dir"
  cmake --preset default -DBUILD_TESTING=OFF >/dev/null
  ! cmake -P exercises/check.cmake 1 >log 2>/dev/null || return 1
  grep -Eq '^Not passed: [0-9]+ of [0-9]+ cases differ' log
  if grep -q 'CMake Error' log; then return 1; fi
  echo 'int main() { return x; }' >exercises/1-count/main.cpp
  ! cmake -P exercises/check.cmake 1 >log 2>/dev/null || return 1
  grep -q 'does not compile. The compiler says:' log
  grep -q 'x.* was not declared' log
  grep -q 'return x; }' log
  if grep -q -- '-o exercises' log; then return 1; fi
  sed 's/^        ++line_count;$/&\n        for (int i = 0; i < line.size(); ++i) {\n        }/' exercises/solutions/1-count.cpp >exercises/1-count/main.cpp
  cmake -P exercises/check.cmake 1 >log
  grep -q 'Wsign-compare' log
  grep -q '^Passed: all' log
  cp exercises/solutions/4-append.cpp exercises/4-append/main.cpp
  for i in 1 2 3; do cmake -P exercises/check.cmake 4 >"log$i" & done
  wait %1 && wait %2 && wait %3
  for i in 1 2 3; do grep -q '^Passed: all' "log$i"; done
  cmake --preset default -B build/tests >/dev/null
  ctest --test-dir build/tests -N -L exercises >log
  grep -q 'exercises/1-count/solution' log
  # The Windows build as the package recipe configures it, without tests:
  # its check, and one of a program named by hand, run under Wine.
  cmake --preset windows-x86 -DBUILD_TESTING=OFF >/dev/null
  cp exercises/solutions/7-copy.cpp exercises/7-copy/main.cpp
  cmake -P exercises/check.cmake 7 windows-x86 >log
  grep -q 'skipped: a Windows program does not see /dev/full' log
  cmake -D PROGRAM=build/windows-x86/exercises/bin/copy.exe -P exercises/check.cmake 7 >log
  grep -q '^Passed: all' log
  echo "in $dir: the starter fails, a compile error and a warning shown, three checks at once pass, the exercises' tests configured, the Windows build without tests checked under Wine"
  rm -rf "$(dirname "$dir")"
)
run
