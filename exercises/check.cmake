# Checks a program written for an exercise: builds it, runs it case by case,
# each in a fresh folder, and says on standard output what each case did and
# what differs.
#
#   cmake -P exercises/check.cmake EXERCISE [PRESET]
#
# EXERCISE is a number or a folder name (1, or 1-count); PRESET names the
# build folder build/PRESET (default: default). The program checked is
# exercises/EXERCISE/main.cpp; the first check copies start.cpp there.
# Given -D PROGRAM=FILE, it checks that program, built by hand, instead; a
# FILE.exe runs under Wine where the host is not Windows. -D JUNIT=FILE
# writes ctest's JUnit XML of the cases there.
# Each case is a ctest test that runs the runner (runner/runner.cpp) on one
# case of EXERCISE/cases.txt. Exit status 0 when every case holds, else 1.
cmake_minimum_required(VERSION 3.25)

set(here ${CMAKE_CURRENT_LIST_DIR})
include(${here}/script.cmake)
get_filename_component(source ${here} DIRECTORY)

# The end of the check: status 0, or 1. Before CMake 3.29 a script ends with
# status 1 only through an error, which CMake prints on standard error.
macro(finish status)
  if(${status} EQUAL 0)
    return()
  elseif(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    cmake_language(EXIT 1)
  endif()
  message(FATAL_ERROR "Status 1: this CMake (${CMAKE_VERSION}, before 3.29) ends a script with "
                      "status 1 only through an error. The check's report is above, on standard output.")
endmacro()

script_words(words)
list(LENGTH words count)
if(count LESS 1 OR count GREATER 2)
  say("Usage: cmake -P exercises/check.cmake EXERCISE [PRESET]")
  finish(1)
endif()
list(GET words 0 wanted)
set(preset default)
if(count EQUAL 2)
  list(GET words 1 preset)
endif()

# The exercise's folder, by its number or its name.
exercise_folders(${here} folders)
set(exercise)
foreach(folder IN LISTS folders)
  if(folder STREQUAL wanted OR folder MATCHES "^${wanted}-")
    set(exercise ${folder})
  endif()
endforeach()
if(NOT exercise OR NOT wanted MATCHES "^[0-9a-z-]+$")
  list(JOIN folders ", " all)
  say("No exercise ${wanted}: the exercises are ${all}.")
  finish(1)
endif()
string(REGEX REPLACE "^[0-9]+-" "" name ${exercise})

set(build ${source}/build/${preset})
if(DEFINED PROGRAM)
  # A program built by hand: a build, when one is named or there, says only
  # where its runner and Wine prefix are.
  if(DEFINED BUILD)
    set(build ${BUILD})
  endif()
  if(EXISTS ${build}/exercises/settings.cmake)
    include(${build}/exercises/settings.cmake)
  endif()
else()
  if(NOT EXISTS ${build}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} --list-presets=configure WORKING_DIRECTORY ${source}
                    OUTPUT_VARIABLE listed ERROR_QUIET)
    string(REGEX MATCHALL "\n  \"[^\"]+\"" presets "${listed}")
    list(TRANSFORM presets REPLACE "\n  \"([^\"]+)\"" "\\1")
    if(NOT preset IN_LIST presets)
      list(JOIN presets ", " all)
      say("No preset ${preset}: the presets CMake offers here are ${all}.")
    else()
      say("There is no build in build/${preset}: run the quick start first "
          "(cmake --workflow --preset ${preset}), or name the preset you built.")
    endif()
    finish(1)
  endif()
  # Checks of one build wait for each other: they build in one folder.
  file(LOCK ${build}/exercises DIRECTORY RESULT_VARIABLE locked TIMEOUT 0)
  if(NOT locked EQUAL 0)
    say("Another check is using build/${preset}: waiting for it to end.")
    file(LOCK ${build}/exercises DIRECTORY)
  endif()
  if(NOT EXISTS ${build}/exercises/settings.cmake)
    execute_process(COMMAND ${CMAKE_COMMAND} ${build} OUTPUT_QUIET)
  endif()
  include(${build}/exercises/settings.cmake)
endif()

set(config_words)
if(multi_config)
  set(config_words --config Release)
endif()
if(DEFINED PROGRAM)
  get_filename_component(program ${PROGRAM} ABSOLUTE)
  say("Exercise ${exercise}: ${program}")
else()
  set(mine ${here}/${exercise}/main.cpp)
  if(NOT EXISTS ${mine})
    file(COPY_FILE ${here}/${exercise}/start.cpp ${mine})
    say("Your program is exercises/${exercise}/main.cpp, a copy of start.cpp: edit it there.")
  endif()
  # A main.cpp the build has no target for yet gets one by a new configure,
  # after which the whole build is brought up to date, so that what the
  # configure renews (the try-it programs among them) is there again.
  if(NOT EXISTS ${build}/exercises/${exercise}.target)
    execute_process(COMMAND ${CMAKE_COMMAND} ${build} OUTPUT_QUIET)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} ${config_words} OUTPUT_QUIET)
  endif()
  # What the compiler says is kept by the build's launcher (compiler.cmake)
  # in a log of its own; the build's output, with its command lines, is
  # shown only where there is none (Visual Studio's generator has no
  # launcher).
  set(logs ${build}/exercises/${exercise}.compile.log ${build}/exercises/${exercise}.link.log)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target exercise-${name} ${config_words}
                  OUTPUT_VARIABLE built ERROR_VARIABLE built RESULT_VARIABLE status)
  set(said "")
  foreach(log IN LISTS logs)
    if(EXISTS ${log})
      file(READ ${log} text)
      string(APPEND said "${text}")
    endif()
  endforeach()
  if(NOT status EQUAL 0)
    if(said STREQUAL "")
      set(said "${built}")
    endif()
    say("exercises/${exercise}/main.cpp does not compile. The compiler says:\n\n${said}")
    say("Not passed: the program does not compile.")
    finish(1)
  endif()
  if(NOT said STREQUAL "")
    say("The compiler warns (the program is built all the same, and its cases run):\n\n${said}")
  endif()
  set(program ${build}/exercises/bin/${name}${program_suffix})
  if(multi_config)
    set(program ${build}/exercises/bin/Release/${name}${program_suffix})
  endif()
  say("Exercise ${exercise}: exercises/${exercise}/main.cpp, built in build/${preset}")
endif()

# The runner: the build's own, or, for a cross build or none, one built
# here for this host, in build/runner.
if(runner AND NOT DEFINED PROGRAM)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target exercise-runner ${config_words}
                  OUTPUT_QUIET)
endif()
if(NOT runner OR NOT EXISTS "${runner}")
  set(host ${source}/build/runner)
  file(LOCK ${host} DIRECTORY)
  if(NOT EXISTS ${host}/CMakeCache.txt)
    # Ninja where it is installed, as the presets build with it; else the
    # generator CMake takes by default.
    find_program(ninja NAMES ninja ninja-build)
    set(generator)
    if(ninja)
      set(generator -G Ninja)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${here}/runner -B ${host} ${generator} -D CMAKE_BUILD_TYPE=Release
                    OUTPUT_QUIET)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${host} --config Release OUTPUT_VARIABLE built
                  ERROR_VARIABLE built RESULT_VARIABLE status)
  set(runner ${host}/runner)
  if(CMAKE_HOST_WIN32)
    set(runner ${host}/runner.exe)
  endif()
  file(LOCK ${host} DIRECTORY RELEASE)
  if(NOT status EQUAL 0 OR NOT EXISTS ${runner})
    say("The check's runner, exercises/runner, does not build here:\n${built}")
    finish(1)
  endif()
endif()

# A Windows program on another host runs under Wine, in a Wine prefix of the
# build's or of build/wine: never the user's own.
set(options --root ${source})
set(start)
set(environment)
if(program MATCHES "\\.exe$")
  list(APPEND options --windows)
  if(NOT CMAKE_HOST_WIN32)
    find_program(wine NAMES wine)
    if(NOT wine)
      say("${program} is a Windows program, and Wine, which runs it here, is not installed "
          "(on Debian: apt-get install wine).")
      finish(1)
    endif()
    set(prefix ${source}/build/wine)
    if(EXISTS ${build}/wine/system.reg)
      set(prefix ${build}/wine)
    endif()
    set(environment "WINEPREFIX=${prefix};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
    if(NOT EXISTS ${prefix}/system.reg)
      say("Making a Wine prefix in ${prefix}, once: this takes a while.")
      execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${wine} wineboot --init
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
    set(start ${wine})
  endif()
endif()

if(NOT DEFINED WORK)
  set(WORK ${source}/build/${preset}/exercises/cases/${exercise})
endif()
get_filename_component(WORK "${WORK}" ABSOLUTE)
# Checks of one exercise in one folder wait for each other.
file(LOCK ${WORK} DIRECTORY)
set(table ${here}/${exercise}/cases.txt)
execute_process(COMMAND ${runner} count ${table} OUTPUT_VARIABLE cases ERROR_VARIABLE bad
                RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  say("The table of cases cannot be read: ${bad}")
  finish(1)
endif()

# Each case a ctest test, in a CTestTestfile.cmake of the cases' folder.
# Its time limit, past the runner's own for each run, ends a runner that
# hangs.
set(tests "# The cases of ${exercise}, as exercises/check.cmake ran them last.\n")
string(JOIN "]==] [==[" start_words ${start} ${program})
string(JOIN "]==] [==[" option_words ${options})
foreach(k RANGE 1 ${cases})
  file(REMOVE_RECURSE ${WORK}/${k})
  string(APPEND tests "add_test([==[${exercise}/${k}]==] [==[${runner}]==] case [==[${table}]==] ${k} "
         "[==[${WORK}/${k}]==] [==[${option_words}]==] -- [==[${start_words}]==])\n"
         "set_tests_properties([==[${exercise}/${k}]==] PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 "
         "ENVIRONMENT [==[${environment}]==])\n")
endforeach()
file(WRITE ${WORK}/CTestTestfile.cmake "${tests}")
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
set(junit)
if(DEFINED JUNIT)
  get_filename_component(junit_file ${JUNIT} ABSOLUTE)
  set(junit --output-junit ${junit_file})
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${WORK} -j ${cores} ${junit} OUTPUT_QUIET
                ERROR_QUIET)
execute_process(COMMAND ${runner} report ${table} ${WORK} ${options} RESULT_VARIABLE status)
finish(${status})
