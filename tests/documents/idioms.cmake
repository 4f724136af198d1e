# The everyday idioms and the rules' programs, docs/idioms/NAME.cpp, each
# built alone into build/<preset>/idioms/NAME, where docs/idioms.md and
# docs/streams.md run them (their transcripts run as every document's do),
# and their side-by-side tables are checked against the programs' output for
# this build's library (columns.py). In the cross build, a script NAME beside
# NAME.exe starts it under Wine. Included by tests/CMakeLists.txt where the
# documents run.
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
add_test(NAME columns/streams.md COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/documents/columns.py ${library}
                                         ${PROJECT_SOURCE_DIR}/docs/streams.md ${idioms})
set_tests_properties(columns/streams.md PROPERTIES LABELS documents ${test_properties})
