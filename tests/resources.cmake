# Checks that each of PROGRAMS carries the resources that Windows reads: an
# application manifest whose execution level is asInvoker (no UAC
# virtualization), and version information of VERSION, read back from the
# file with WINDRES (GNU windres, which prints a program's resources as a
# resource script).
#   cmake -D WINDRES=... -D VERSION=1.5.0 -D "PROGRAMS=a.exe;b.exe" -P resources.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "." ", " version_numbers "${VERSION}")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${WINDRES} -i ${program} -O rc OUTPUT_VARIABLE resources RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "${program}: ${WINDRES} found no resources")
    continue()
  endif()
  get_filename_component(name ${program} NAME)
  foreach(
    expected IN
    ITEMS "1 24 /\\* RT_MANIFEST \\*/"
          "<requestedExecutionLevel level=\"\"asInvoker\"\" uiAccess=\"\"false\"\"/>"
          " FILEVERSION ${version_numbers}, 0\n"
          "VALUE \"FileVersion\", \"${VERSION}\"\n"
          "VALUE \"ProductVersion\", \"${VERSION}\"\n"
          "VALUE \"OriginalFilename\", \"${name}\"\n")
    if(NOT resources MATCHES "${expected}")
      message(SEND_ERROR "${program}: no ${expected} in its resources:\n${resources}")
    endif()
  endforeach()
  string(REGEX MATCH "VALUE \"FileDescription\", \"[^\"]+\"" description "${resources}")
  if(NOT description)
    message(SEND_ERROR "${program}: no FileDescription")
  endif()
  message(STATUS "${program}: manifest asInvoker, version ${VERSION}, ${description}")
endforeach()
