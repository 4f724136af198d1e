# The programs as a learner would change them: each variant is built from
# the patch docs/try-it.md shows, applied as the reader applies it
# (tests/documents/variants.py), so that the document and the build cannot
# say two things; a patch that git apply refuses stops the configure, naming
# the variant. The variants go into one folder, try-it/ in the build folder,
# which the document puts on the PATH. Each configure empties it first, so
# that no variant an earlier document had is left to run: the build then
# links each one again. A configure that stops here has emptied it too, and
# the next one starts the same way. Variants are built with the tests, never
# installed or packed. Included by tests/CMakeLists.txt where the documents
# run.
find_program(DEBIAN_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(variants_source ${CMAKE_CURRENT_BINARY_DIR}/variants)
set(variants_dir ${CMAKE_BINARY_DIR}/try-it)
file(REMOVE_RECURSE ${variants_dir})
execute_process(
  COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/documents/variants.py ${PROJECT_SOURCE_DIR}/docs/try-it.md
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
  PROPERTY CMAKE_CONFIGURE_DEPENDS
           ${PROJECT_SOURCE_DIR}/docs/try-it.md
           ${CMAKE_CURRENT_SOURCE_DIR}/documents/variants.py
           ${CMAKE_CURRENT_SOURCE_DIR}/documents/markdown.py
           ${PROJECT_SOURCE_DIR}/linesio/main.cpp
           ${PROJECT_SOURCE_DIR}/wordio/main.cpp
           ${PROJECT_SOURCE_DIR}/recordio/main.cpp)
foreach(name IN LISTS variant_targets)
  add_executable(${name} ${variants_source}/${name}.cpp)
  target_link_libraries(${name} PRIVATE program_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${variants_dir})
endforeach()
