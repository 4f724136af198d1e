# The programs as a learner would change them: each variant is built from
# the change docs/try-it.md shows (tests/documents/variants.py), so that the document
# and the build cannot say two things; a change that does not stand in its
# program exactly once stops the configure, naming the variant. Variants are
# built with the tests, never installed or packed. Included by
# tests/CMakeLists.txt where the documents run.
find_program(PYTHON3_COMMAND python3 REQUIRED)
set(variants_source ${CMAKE_CURRENT_BINARY_DIR}/variants)
execute_process(
  COMMAND ${PYTHON3_COMMAND} ${CMAKE_CURRENT_SOURCE_DIR}/documents/variants.py ${PROJECT_SOURCE_DIR}/docs/try-it.md
          ${PROJECT_SOURCE_DIR} ${variants_source}
  OUTPUT_VARIABLE variant_targets
  ERROR_VARIABLE variants_error
  RESULT_VARIABLE variants_result)
if(NOT variants_result EQUAL 0)
  message(FATAL_ERROR "The variants of docs/try-it.md: ${variants_error}")
endif()
string(REPLACE "\n" ";" variant_targets "${variant_targets}")
list(FILTER variant_targets EXCLUDE REGEX "^$")
set_property(
  DIRECTORY
  APPEND
  PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/try-it.md ${CMAKE_CURRENT_SOURCE_DIR}/documents/variants.py
           ${PROJECT_SOURCE_DIR}/linesio/main.cpp ${PROJECT_SOURCE_DIR}/wordio/main.cpp
           ${PROJECT_SOURCE_DIR}/recordio/main.cpp)
foreach(name IN LISTS variant_targets)
  add_executable(${name} ${variants_source}/${name}.cpp)
  target_link_libraries(${name} PRIVATE program_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${variants_source}/bin)
endforeach()
