# The everyday idioms and the rules' programs, docs/idioms/NAME.cpp, each
# built alone into build/<preset>/idioms/NAME, where docs/idioms.md and
# docs/streams.md run them: their transcripts through select.sh for this
# build's LIBRARY, after the document's own PATH line (documents.bash), and
# their side-by-side tables against the programs' output (columns.py). In the
# cross build, a script NAME beside NAME.exe starts it under Wine. Included by
# tests/CMakeLists.txt where the documents run.
find_program(DEBIAN_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(idioms ${CMAKE_BINARY_DIR}/idioms)
file(GLOB idiom_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/idioms/*.cpp)
foreach(source IN LISTS idiom_sources)
  get_filename_component(name ${source} NAME_WE)
  add_executable(idiom-${name} ${source})
  target_link_libraries(idiom-${name} PRIVATE project_options)
  set_target_properties(idiom-${name} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${idioms})
  if(library STREQUAL "msvcrt")
    file(
      GENERATE
      OUTPUT ${idioms}/${name}
      CONTENT "#!/bin/sh\nexec env WINEPREFIX='${WINEPREFIX}' WINEDEBUG=-all '${WINE_COMMAND}' '$<TARGET_FILE:idiom-${name}>' \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
file(RELATIVE_PATH build ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
foreach(name IN ITEMS idioms streams)
  set(document ${PROJECT_SOURCE_DIR}/docs/${name}.md)
  add_test(NAME transcripts/${name}.md COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/documents/select.sh ${library} ${document}
                                               ${documents}/${name}.md ${cram})
  set_tests_properties(
    transcripts/${name}.md
    PROPERTIES ENVIRONMENT_MODIFICATION
               "BASH_ENV=set:${CMAKE_CURRENT_SOURCE_DIR}/documents/documents.bash;FILESTREAMS_DOCUMENT=set:${document};FILESTREAMS_PROJECT=set:${PROJECT_SOURCE_DIR};FILESTREAMS_BUILD=set:${build};${no_leak_check}")
  set_tests_properties(transcripts/${name}.md PROPERTIES LABELS documents ${test_properties})
endforeach()
add_test(NAME columns/streams.md COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/documents/columns.py ${library}
                                         ${PROJECT_SOURCE_DIR}/docs/streams.md ${idioms})
set_tests_properties(columns/streams.md PROPERTIES LABELS documents ${test_properties})
# And docs/idioms.md shows each idiom as its file stands (idioms.py); the
# rules' programs stand in docs/streams.md's tables.
add_test(NAME programs/idioms.md COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/documents/idioms.py
                                         ${PROJECT_SOURCE_DIR}/docs/idioms.md ${PROJECT_SOURCE_DIR}/docs/idioms open-modes states)
set_tests_properties(programs/idioms.md PROPERTIES LABELS documents)
