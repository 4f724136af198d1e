# Wine for the tests of a 32-bit Windows cross build; included by
# tests/CMakeLists.txt. The tests' own Wine prefix is made once, when the
# tests are built (its first start takes a while), and one persistent
# wineserver serves the whole run, started and stopped by the fixture "wine",
# so that no case pays for Wine's start-up. Sets WINE_COMMAND and WINEPREFIX,
# and adds the fixture to test_properties.

# The programs run under Wine in a Wine prefix of their own inside the build
# tree: never the user's ~/.wine. WINEDEBUG=-all keeps Wine's own
# diagnostics off standard error.
find_program(WINE_COMMAND wine REQUIRED)
find_program(WINESERVER_COMMAND wineserver REQUIRED)
set(WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
# No .NET or HTML engine in the prefix: the programs need neither, and
# Wine would otherwise offer to download them.
set(wine_env env WINEPREFIX=${WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
add_custom_command(
  OUTPUT ${WINEPREFIX}/system.reg
  COMMAND ${wine_env} ${WINE_COMMAND} wineboot --init
  COMMAND ${wine_env} ${WINESERVER_COMMAND} --wait
  COMMENT "Making the tests' Wine prefix"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${WINEPREFIX}/system.reg)
# The server, and the Wine services that the first program starts, outlive
# the fixture: their standard streams must not be the ones CTest waits on.
# A server that test discovery left is ended first.
add_test(NAME wine_start
         COMMAND sh -c [["$0" --kill 2>/dev/null; "$0" --wait
"$0" --persistent </dev/null >/dev/null 2>&1 && "$1" wineboot </dev/null >/dev/null 2>&1]]
                 ${WINESERVER_COMMAND} ${WINE_COMMAND})
add_test(NAME wine_stop COMMAND ${WINESERVER_COMMAND} --kill)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
set_tests_properties(wine_start wine_stop PROPERTIES ENVIRONMENT "WINEPREFIX=${WINEPREFIX};WINEDEBUG=-all")
list(APPEND test_properties FIXTURES_REQUIRED wine)
