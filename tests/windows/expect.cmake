# One case of resources.py (resources.cmake): runs it with PYTHON on PROGRAM,
# for the project NAME at VERSION, and fails unless it prints exactly the
# line OUTPUT and exits with STATUS.
execute_process(COMMAND ${PYTHON} ${CHECK} ${NAME} ${VERSION} ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT status STREQUAL STATUS OR NOT output STREQUAL "${OUTPUT}\n")
  message(FATAL_ERROR "resources.py: status ${status}, not ${STATUS}; it printed:\n${output}"
                      "where it should print:\n${OUTPUT}\n")
endif()
message(STATUS "resources.py: status ${status}, as expected; it printed:\n${output}")
