# Run by cpack once it has made the ZIP (cmake/package.cmake): packs the
# package's files again with cmake/zip.py, which leaves in it nothing of the
# build but the files' bytes, in the order of their names.
find_program(PYTHON3 python3)
if(NOT PYTHON3)
  message(FATAL_ERROR "The package is packed with python3, which is not installed")
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE ${zip})
  execute_process(COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/zip.py ${zip} ${CPACK_TEMPORARY_DIRECTORY}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB members RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT members)
  message(STATUS "${zip}: ${members}, packed in that order")
endforeach()
