# The programs as a learner would change them, for docs/try-it.md: each
# variant is its program's main.cpp with exactly the changes given, each a
# text that must stand in main.cpp exactly once, or the configure stops,
# naming the variant, so that a variant never builds the unchanged program.
# Variants are built with the tests, never installed or packed. Included by
# tests/CMakeLists.txt.
#   variant(NAME PROGRAM FROM TO [FROM TO]...)
function(variant name program)
  set(main ${PROJECT_SOURCE_DIR}/${program}/main.cpp)
  set_property(
    DIRECTORY
    APPEND
    PROPERTY CMAKE_CONFIGURE_DEPENDS ${main})
  file(READ ${main} source)
  # ARGVn, not ARGN: a change holds semicolons, which a list would split.
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 2 ${last} 2)
    math(EXPR j "${i} + 1")
    set(from "${ARGV${i}}")
    set(to "${ARGV${j}}")
    string(LENGTH "${source}" before)
    string(REPLACE "${from}" "" without "${source}")
    string(LENGTH "${without}" after)
    string(LENGTH "${from}" length)
    math(EXPR count "(${before} - ${after}) / ${length}")
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "Variant ${name}: ${program}/main.cpp holds \"${from}\" ${count} times, "
                          "not once: change the variant in tests/variants.cmake with the program")
    endif()
    string(REPLACE "${from}" "${to}" source "${source}")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/variants/${name}.cpp)
  file(WRITE ${file}.new "${source}")
  configure_file(${file}.new ${file} COPYONLY) # rewritten only when it changes
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE program_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/variants/bin)
  list(APPEND variant_targets ${name})
  set(variant_targets
      ${variant_targets}
      PARENT_SCOPE)
endfunction()

set(variant_targets)
# linesio: '\n' in place of std::endl, and a buffer one character short.
variant(linesio-newline linesio "out << name << number << std::endl;" "out << name << number << '\\n';")
variant(linesio-short linesio "std::vector<char> line(row.size() + 1);" "std::vector<char> line(row.size());")
# wordio: no reposition between the writes and the reads, seekp in place of
# seekg, and the echo as the common loop on eof().
variant(wordio-noseek wordio "    file.seekg(0);\n" "")
variant(wordio-seekp wordio "    file.seekg(0);\n" "    file.seekp(0);\n")
variant(
  wordio-eof
  wordio
  "    while (echoed < len && file.get(ch) && ch == str[echoed]) {\n        std::cout << ch;\n        ++echoed;\n    }\n"
  "    while (!file.eof()) {\n        file.get(ch);\n        std::cout << ch;\n        ++echoed;\n    }\n")
# recordio in text mode, with a number whose bytes a text file changes: 10
# (a line feed) and 26 (a Ctrl-Z).
foreach(number IN ITEMS 10 26)
  variant(
    recordio-text-${number}
    recordio
    "std::ofstream out(path, std::ios::out | std::ios::binary);"
    "std::ofstream out(path, std::ios::out);"
    "std::ifstream in(path, std::ios::in | std::ios::binary);"
    "std::ifstream in(path, std::ios::in);"
    "employee emp1{\"Kalde\", 1022};"
    "employee emp1{\"Kalde\", ${number}};")
endforeach()
