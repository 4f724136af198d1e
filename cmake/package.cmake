# Read by cpack as it packs. Two builds of the same sources give the same ZIP,
# byte for byte, whatever their folder, file system, time zone, umask,
# SOURCE_DATE_EPOCH or user and group:
# - the time stamp that strip writes into each program's header is the first
#   a ZIP can hold, 1980-01-01 00:00 (binutils takes it from
#   SOURCE_DATE_EPOCH, which a user's environment may set to anything);
# - cmake/zip.cmake packs the files again with cmake/zip.py: cpack takes them
#   in the order the file system lists them, and records each file's times
#   and its owner's uid and gid.
set(ENV{SOURCE_DATE_EPOCH} 315532800)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/zip.cmake)
