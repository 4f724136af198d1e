# The build's launcher for a learner's program: runs the command after "--"
# (the compiler, or the linker) and keeps what it says in LOG, which
# check.cmake shows without the command line; a new compile makes the link's
# log (STALE) stale. Ends with the command's status.
math(EXPR last "${CMAKE_ARGC} - 1")
set(command)
set(after FALSE)
foreach(i RANGE ${last})
  if(after)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after TRUE)
  endif()
endforeach()
execute_process(COMMAND ${command} OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
file(WRITE ${LOG} "${said}")
if(DEFINED STALE)
  file(REMOVE ${STALE})
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${said}")
endif()
