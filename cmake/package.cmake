# Read by cpack as it packs. Two builds of the same sources give the same ZIP,
# byte for byte, whatever their folder, file system, time zone, umask or
# SOURCE_DATE_EPOCH:
# - every time in the package is the first a ZIP can hold, 1980-01-01 00:00,
#   and so is the time stamp that strip writes into each program's header
#   (binutils takes it from SOURCE_DATE_EPOCH, which a user's environment
#   may set to anything);
# - a ZIP holds local times, so cpack reckons them in UTC;
# - cmake/zip.cmake packs the members again, in the order of their names:
#   cpack takes them in the order the file system lists them, which differs
#   from one file system to another.
set(ENV{SOURCE_DATE_EPOCH} 315532800)
set(ENV{TZ} UTC0)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/zip.cmake)
