# After a ctest run (CTEST_CUSTOM_POST_TEST, tests/CMakeLists.txt): each
# reason that skipped tests printed (harness::skip, "Skipped here: WHY"),
# with how many it skipped, read from the run's log, LOG (while ctest still
# runs, LOG.tmp). Prints nothing when nothing was skipped.
if(EXISTS "${LOG}.tmp")
  set(LOG "${LOG}.tmp")
endif()
file(STRINGS "${LOG}" lines REGEX "^Skipped here: ")
set(reasons ${lines})
list(REMOVE_DUPLICATES reasons)
if(reasons)
  message("Why the tests listed as not run were skipped here, each as it printed it "
          "(normal: each needs what this machine or build lacks):")
endif()
foreach(reason IN LISTS reasons)
  set(n 0)
  foreach(line IN LISTS lines)
    if(line STREQUAL reason)
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  string(REPLACE "Skipped here: " "" why "${reason}")
  message("  ${n} test(s): ${why}")
endforeach()
if(reasons)
  message("  Each library's rows and runs are in its own build: cmake --workflow --preset default "
          "(libstdc++), libcxx (libc++), windows-x86 (msvcrt, under Wine).")
endif()
