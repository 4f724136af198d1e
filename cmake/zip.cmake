# Run by cpack once it has made the ZIP (cmake/package.cmake): packs the
# package's files again, in the order of their names. cmake -E tar gives each
# SOURCE_DATE_EPOCH as its modification, access and change time, written in
# UTC: both as cmake/package.cmake sets them.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  file(GLOB members RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT members)
  file(REMOVE ${zip})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${members}
    WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
  message(STATUS "${zip}: ${members}, packed in that order")
endforeach()
