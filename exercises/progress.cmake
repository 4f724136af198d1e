# Where each exercise stands: not started (no main.cpp yet), not passed
# (how many of its cases hold), or passed.
#
#   cmake -P exercises/progress.cmake [PRESET]
#
# PRESET names the build folder build/PRESET (default: default). Each
# started exercise is checked with check.cmake, one after the other, in that
# build; an exercise not started is left as it is (no main.cpp is made).
cmake_minimum_required(VERSION 3.25)

set(here ${CMAKE_CURRENT_LIST_DIR})
include(${here}/script.cmake)
get_filename_component(source ${here} DIRECTORY)

script_words(words)
list(LENGTH words count)
if(count GREATER 1)
  message(FATAL_ERROR "Usage: cmake -P exercises/progress.cmake [PRESET]")
endif()
set(preset default)
if(count EQUAL 1)
  list(GET words 0 preset)
endif()

# The exercises, in the order of their numbers.
exercise_folders(${here} folders)

set(rows)
set(passed 0)
set(started 0)
foreach(exercise IN LISTS folders)
  if(NOT EXISTS ${here}/${exercise}/main.cpp)
    list(APPEND rows "${exercise}|not started")
    continue()
  endif()
  math(EXPR started "${started} + 1")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${here}/check.cmake ${exercise} ${preset}
                  OUTPUT_VARIABLE report ERROR_QUIET)
  if(report MATCHES "Passed: all ([0-9]+) cases hold")
    list(APPEND rows "${exercise}|passed: all ${CMAKE_MATCH_1} cases hold")
    math(EXPR passed "${passed} + 1")
  elseif(report MATCHES "Not passed: [0-9]+ of ([0-9]+) cases differ \\(([0-9]+) hold")
    list(APPEND rows "${exercise}|not passed: ${CMAKE_MATCH_2} of ${CMAKE_MATCH_1} cases hold")
  elseif(report MATCHES "does not compile")
    list(APPEND rows "${exercise}|not passed: does not compile")
  else()
    # No report: the check stopped before the cases (no build, no such
    # preset); what it says is said once, under the table.
    list(APPEND rows "${exercise}|not checked")
    set(stopped "${report}")
  endif()
endforeach()

say("exercise     where it stands (build/${preset})")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" cells "${row}")
  list(GET cells 0 exercise)
  list(GET cells 1 state)
  string(LENGTH "${exercise}" width)
  set(pad "")
  while(width LESS 13)
    string(APPEND pad " ")
    math(EXPR width "${width} + 1")
  endwhile()
  say("${exercise}${pad}${state}")
endforeach()
list(LENGTH folders all)
say("Passed ${passed} of ${all} exercises, and started ${started}.")
if(DEFINED stopped)
  string(STRIP "${stopped}" stopped)
  say("${stopped}")
endif()
