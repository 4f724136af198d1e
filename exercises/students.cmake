# Makes the students' copy of the project, for a teacher to publish as the
# template repository of a class (GitHub Classroom, or any Git host):
#
#   cmake -P exercises/students.cmake DEST
#
# DEST, a folder that is not there yet, receives the project without its
# model solutions (exercises/solutions/), its own CI (.ci/, ci.yml) and the
# teacher's scripts and document; each exercise's main.cpp, a copy of its
# start.cpp, tracked there (not ignored); and .github/workflows/classroom.yml,
# which checks every exercise on each push: a step of Classroom's command
# grader for each, worth POINTS points (default 10) when its check passes,
# Classroom's reporter, and the progress table for any other CI.
cmake_minimum_required(VERSION 3.25)

set(here ${CMAKE_CURRENT_LIST_DIR})
include(${here}/script.cmake)
get_filename_component(source ${here} DIRECTORY)
if(NOT DEFINED POINTS)
  set(POINTS 10)
endif()

script_words(words)
list(LENGTH words count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "Usage: cmake -P exercises/students.cmake DEST")
endif()
list(GET words 0 dest)
get_filename_component(dest ${dest} ABSOLUTE)
if(EXISTS ${dest})
  message(FATAL_ERROR "${dest} is there already: name a new folder.")
endif()

# The project as it is, less what is not the students'. (The source's path
# is escaped, since REGEX reads it as a pattern.)
string(REGEX REPLACE "([][()*+.?^$|\\\\])" "\\\\\\1" at "${source}")
file(
  COPY ${source}/
  DESTINATION ${dest}
  REGEX "^${at}/(build|\\.git|\\.ci|exercises/solutions)$" EXCLUDE
  REGEX "^${at}/\\.github/workflows/ci\\.yml$" EXCLUDE
  REGEX "^${at}/exercises/(teachers\\.md|grade\\.cmake|students\\.cmake)$" EXCLUDE
  REGEX "^${at}/exercises/[0-9]+-[a-z]+/main\\.cpp$" EXCLUDE)

# Each student's program, to be committed: a copy of the starter.
exercise_folders(${here} exercises)
foreach(exercise IN LISTS exercises)
  file(COPY_FILE ${here}/${exercise}/start.cpp ${dest}/exercises/${exercise}/main.cpp)
endforeach()

# .gitignore without the line that ignores main.cpp (and its comment).
file(STRINGS ${source}/.gitignore lines)
set(kept "")
foreach(line IN LISTS lines)
  if(line MATCHES "^/exercises/\\*/main\\.cpp$" OR line MATCHES "^# A learner's own program")
    continue()
  endif()
  string(APPEND kept "${line}\n")
endforeach()
file(WRITE ${dest}/.gitignore "${kept}")

# The exercises' README, as the students' copy has it.
file(READ ${dest}/exercises/README.md readme)
string(REPLACE " Model solutions, for teachers, are in `solutions/`: try\nthe exercise before you read one." ""
               readme "${readme}")
string(REPLACE "Git ignores it." "Commit it, and push: the class's checks run on each push." readme "${readme}")
file(WRITE ${dest}/exercises/README.md "${readme}")

# The workflow: the actions pinned by commit, as the project's own are.
set(checkout "actions/checkout@3d3c42e5aac5ba805825da76410c181273ba90b1 # v7.0.1")
set(grader "classroom-resources/autograding-command-grader@d5b3fa6f50f7f629b7bfae0cc3e4c58852b412d5 # v1")
set(reporter "classroom-resources/autograding-grading-reporter@d13b5912daf5042ac1b71bc38bdb4a6bcd61d8ca # v1")
set(steps "")
set(results "")
set(ids "")
foreach(exercise IN LISTS exercises)
  string(REGEX REPLACE "-.*" "" number ${exercise})
  string(APPEND steps
         "      - name: Exercise ${exercise}\n"
         "        id: exercise-${number}\n"
         "        uses: ${grader}\n"
         "        with:\n"
         "          test-name: ${exercise}\n"
         "          command: cmake -P exercises/check.cmake ${number}\n"
         "          timeout: 10\n"
         "          max-score: ${POINTS}\n")
  string(APPEND results "          EXERCISE-${number}_RESULTS: \"\${{ steps.exercise-${number}.outputs.result }}\"\n")
  list(APPEND ids exercise-${number})
endforeach()
list(JOIN ids "," ids)
file(MAKE_DIRECTORY ${dest}/.github/workflows)
file(
  WRITE ${dest}/.github/workflows/classroom.yml
  "# The exercises' checks, on each push: the table of where each exercise
# stands, for any CI, then a step of GitHub Classroom's command grader for
# each exercise, worth its points when its check passes, and Classroom's
# report of the points.
name: Exercises

on:
  push:
  workflow_dispatch:
  repository_dispatch:

# The reporter writes the points as a check run.
permissions:
  checks: write
  actions: read
  contents: read

jobs:
  exercises:
    name: The exercises' checks
    runs-on: ubuntu-24.04
    # Classroom's own commits to the repository are not graded.
    if: github.actor != 'github-classroom[bot]'
    container:
      image: debian:12
    timeout-minutes: 60
    steps:
      - name: CMake, Ninja and the compiler
        run: apt-get update -q && apt-get install -y -q --no-install-recommends cmake ninja-build g++ git ca-certificates
      - uses: ${checkout}
        with:
          persist-credentials: false
      - name: The build the checks use, its programs alone
        run: cmake --preset default -DBUILD_TESTING=OFF
      - name: Where each exercise stands
        run: cmake -P exercises/progress.cmake
${steps}      - name: The points
        uses: ${reporter}
        env:
${results}        with:
          runners: ${ids}
")
message(STATUS "The students' copy is in ${dest}: publish it as the class's template repository.")
