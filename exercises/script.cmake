# What the exercises' scripts (check, progress, grade, students) share, each
# run as cmake -P SCRIPT WORD...

# A line on standard output, where a report goes: the arguments joined,
# each read whole (ARGN, a list, would lose each ;).
function(say)
  set(text "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE ${last})
    string(APPEND text "${ARGV${i}}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
endfunction()

# The words after the script's name, in out.
function(script_words out)
  set(words)
  set(script -1)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE ${last})
    if(script GREATER_EQUAL 0 AND i GREATER script)
      list(APPEND words "${CMAKE_ARGV${i}}")
    elseif(script LESS 0 AND CMAKE_ARGV${i} STREQUAL "-P")
      math(EXPR script "${i} + 1")
    endif()
  endforeach()
  set(${out}
      "${words}"
      PARENT_SCOPE)
endfunction()

# The exercises' folders under here, N-NAME, in the order of their numbers.
# (The folder's path is escaped, since a glob reads [ ] * ? in it as
# patterns.)
function(exercise_folders here out)
  string(REGEX REPLACE "([][*?])" "[\\1]" pattern "${here}")
  file(GLOB folders RELATIVE ${here} ${pattern}/*-*)
  list(FILTER folders INCLUDE REGEX "^[0-9]+-[a-z]+$")
  list(SORT folders COMPARE NATURAL)
  set(${out}
      "${folders}"
      PARENT_SCOPE)
endfunction()
