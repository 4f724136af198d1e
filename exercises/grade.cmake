# Grades a class: builds each student's program of each exercise, checks it
# with check.cmake, and writes what each earned.
#
#   cmake -P exercises/grade.cmake SUBMISSIONS OUT [-D PRESET=default]
#         [-D ISOLATE=OFF]
#
# SUBMISSIONS holds a folder for each student, named as the student is to be
# named: in it either N-NAME/main.cpp files or a clone of the students' copy
# (exercises/N-NAME/main.cpp). OUT receives grades.csv, a row for each
# student and exercise (student,exercise,held,cases,status: passed, not
# passed, does not compile, not submitted, or no report when the check was
# stopped at its time limit), OUT/STUDENT/N-NAME.txt, the check's report,
# and OUT/STUDENT.xml, the student's cases as JUnit XML.
# The compiler and its options are those of build/PRESET (a native build,
# configured); the cases are this project's, whatever a submission holds.
# Each program is built and checked in a folder of its own under a new
# folder in /tmp. On Linux, as root, that happens in a sandbox: new mount,
# process and network namespaces (unshare) in which every file system but
# that folder is read-only, as the user nobody (65534), who owns the
# folder; as another user, in a user namespace, without capabilities. With
# -D ISOLATE=OFF, or on another system, nothing is isolated, and it says so.
# Every submission is graded at once, as many as there are cores, through
# ctest.
cmake_minimum_required(VERSION 3.25)

set(here ${CMAKE_CURRENT_LIST_DIR})
include(${here}/script.cmake)
get_filename_component(source ${here} DIRECTORY)
set(sandbox_user 65534)

# ---- One submission: ROLE=one (a ctest test of the grading), which starts
# ROLE=inside in the sandbox and files its report outside it.
if(ROLE STREQUAL "inside")
  file(MAKE_DIRECTORY ${DIR}/tmp)
  # The build's flags, a string of words each, as the compiler takes them.
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
  separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
  execute_process(COMMAND ${CXX} ${cxx_flags} -std=c++20 -Wall -Wextra -O0 main.cpp -o program ${link_flags}
                  WORKING_DIRECTORY ${DIR} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said
                  TIMEOUT 120)
  if(NOT status EQUAL 0)
    say("${EXERCISE}/main.cpp does not compile (${status}). The compiler says:\n\n${said}")
    say("Not passed: the program does not compile.")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -D PROGRAM=${DIR}/program -D BUILD=${KIT}/build -D WORK=${DIR}/cases -D
                          JUNIT=${DIR}/junit.xml -P ${KIT}/exercises/check.cmake ${EXERCISE} ERROR_QUIET)
  return()
endif()

if(ROLE STREQUAL "one")
  execute_process(COMMAND ${SANDBOX} ${CMAKE_COMMAND} -D ROLE=inside -D DIR=${DIR} -D KIT=${KIT} -D EXERCISE=${EXERCISE}
                          "-D CXX=${CXX}" "-D CXX_FLAGS=${CXX_FLAGS}" "-D LINK_FLAGS=${LINK_FLAGS}" -P ${KIT}/grade.cmake
                  OUTPUT_VARIABLE report ERROR_VARIABLE errors)
  # The report alone, however much the sandbox's standard output was given.
  string(SUBSTRING "${report}" 0 200000 report)
  file(WRITE ${RESULT}.txt "${report}")
  if(report MATCHES "Passed: all ([0-9]+) cases hold")
    set(row "${CMAKE_MATCH_1},${CMAKE_MATCH_1},passed")
  elseif(report MATCHES "Not passed: [0-9]+ of ([0-9]+) cases differ \\(([0-9]+) hold")
    set(row "${CMAKE_MATCH_2},${CMAKE_MATCH_1},not passed")
  elseif(report MATCHES "Not passed: the program does not compile")
    set(row "0,${CASES},does not compile")
  else()
    set(row "0,${CASES},no report")
    file(APPEND ${RESULT}.txt "The check made no report. It said:\n${errors}")
  endif()
  file(WRITE ${RESULT}.row "${row}")
  if(EXISTS ${DIR}/junit.xml)
    file(COPY_FILE ${DIR}/junit.xml ${RESULT}.xml)
  endif()
  return()
endif()

# ---- The class.
script_words(words)
list(LENGTH words count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "Usage: cmake -P exercises/grade.cmake SUBMISSIONS OUT [-D PRESET=default] [-D ISOLATE=OFF]")
endif()
list(GET words 0 submissions)
list(GET words 1 out)
get_filename_component(submissions ${submissions} ABSOLUTE)
get_filename_component(out ${out} ABSOLUTE)
if(NOT IS_DIRECTORY ${submissions})
  message(FATAL_ERROR "No folder ${submissions}.")
endif()
if(NOT DEFINED PRESET)
  set(PRESET default)
endif()
set(build ${source}/build/${PRESET})
if(NOT EXISTS ${build}/CMakeCache.txt)
  message(FATAL_ERROR "There is no build in build/${PRESET}: configure it first (cmake --preset ${PRESET}).")
endif()
load_cache(${build} READ_WITH_PREFIX cache_ CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS
           CMAKE_TOOLCHAIN_FILE)
if(cache_CMAKE_TOOLCHAIN_FILE)
  message(FATAL_ERROR "build/${PRESET} is a cross build: grading needs a build whose programs run here.")
endif()
string(TIMESTAMP started "%s")

# The runner: the build's, or the one check.cmake builds in build/runner.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target exercise-runner OUTPUT_QUIET ERROR_QUIET)
set(runner ${build}/exercises/runner/runner)
if(NOT EXISTS ${runner})
  set(host ${source}/build/runner)
  if(NOT EXISTS ${host}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${here}/runner -B ${host} -D CMAKE_BUILD_TYPE=Release OUTPUT_QUIET)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${host} OUTPUT_QUIET)
  set(runner ${host}/runner)
endif()

# Where the programs are built and run: a new folder in /tmp, which the
# sandbox's user may enter, with the kit every check reads (check.cmake, the
# tables and their files, the runner), which no submission may change.
string(RANDOM LENGTH 8 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
set(area /tmp/filestreams-grade-${tag})
set(kit ${area}/kit)
file(MAKE_DIRECTORY ${kit}/exercises ${kit}/build/exercises)
file(COPY ${here}/check.cmake ${here}/script.cmake DESTINATION ${kit}/exercises)
file(COPY ${here}/grade.cmake ${here}/script.cmake DESTINATION ${kit})
exercise_folders(${here} exercises)
foreach(exercise IN LISTS exercises)
  file(COPY ${here}/${exercise} DESTINATION ${kit}/exercises PATTERN main.cpp EXCLUDE)
  execute_process(COMMAND ${runner} count ${here}/${exercise}/cases.txt OUTPUT_VARIABLE cases_${exercise}
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
file(COPY_FILE ${runner} ${kit}/runner)
file(WRITE ${kit}/build/exercises/settings.cmake
     "set(program_suffix [==[]==])\nset(multi_config [==[]==])\nset(runner [==[${kit}/runner]==])\n")

# The sandbox, where it can be made: it is tried once.
set(sandbox)
# In its own mount namespace, the folder it is given ($1) stays writable and
# every other mount is made read-only; then it runs the rest of its words.
file(WRITE ${kit}/sandbox.sh [=[mount --bind "$1" "$1"
awk '{print $2}' /proc/self/mounts | sort -ru | while read -r m
do
  m=$(printf '%b' "$m")
  [ "$m" = "$1" ] || mount -o remount,bind,ro "$m" 2>/dev/null || [ "$m" = /proc ]
done
shift
exec "$@"
]=])
set(isolation "nothing is isolated: each program can write wherever the user who grades can")
if(ISOLATE STREQUAL "OFF")
  string(APPEND isolation " (ISOLATE=OFF)")
elseif(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
  string(APPEND isolation " (a sandbox is made on Linux alone)")
else()
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(namespaces --mount --pid --net --fork --kill-child --mount-proc --propagation private)
  if(uid EQUAL 0)
    set(drop setpriv --reuid=${sandbox_user} --regid=${sandbox_user} --clear-groups --no-new-privs)
    set(who "as the user nobody (${sandbox_user})")
  else()
    set(namespaces --user --map-root-user ${namespaces})
    set(drop setpriv --inh-caps=-all --bounding-set=-all --no-new-privs)
    set(who "in a user namespace, without capabilities")
  endif()
  set(candidate unshare ${namespaces} sh -e ${kit}/sandbox.sh)
  file(MAKE_DIRECTORY ${area}/probe)
  if(uid EQUAL 0)
    execute_process(COMMAND chown ${sandbox_user}:${sandbox_user} ${area}/probe)
  endif()
  execute_process(COMMAND ${candidate} ${area}/probe ${drop} sh -c "touch ${area}/probe/yes; touch ${area}/no"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(EXISTS ${area}/probe/yes AND NOT EXISTS ${area}/no)
    set(isolation "each program is built and run in a sandbox that can write its own folder alone, ${who}")
    set(sandbox_ok TRUE)
  else()
    string(APPEND isolation " (unshare could not make a sandbox here)")
  endif()
  file(REMOVE_RECURSE ${area}/probe ${area}/no)
endif()
say("Grading ${submissions}: ${isolation}.")

# A test for each student's program of each exercise.
file(GLOB students RELATIVE ${submissions} LIST_DIRECTORIES true ${submissions}/*)
list(SORT students)
set(tests "")
set(graded 0)
file(REMOVE_RECURSE ${out}/.results)
file(MAKE_DIRECTORY ${out}/.results)
foreach(student IN LISTS students)
  if(NOT IS_DIRECTORY ${submissions}/${student} OR student MATCHES "^\\.")
    list(REMOVE_ITEM students ${student})
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${student}" safe)
  set(results ${out}/.results/${safe})
  file(MAKE_DIRECTORY ${results})
  foreach(exercise IN LISTS exercises)
    set(mine)
    foreach(place IN ITEMS ${student}/${exercise} ${student}/exercises/${exercise})
      if(EXISTS ${submissions}/${place}/main.cpp)
        set(mine ${submissions}/${place}/main.cpp)
      endif()
    endforeach()
    if(NOT mine)
      file(WRITE ${results}/${exercise}.row "0,${cases_${exercise}},not submitted")
      file(WRITE ${results}/${exercise}.txt "No ${exercise}/main.cpp was submitted.\n")
      continue()
    endif()
    set(dir ${area}/${safe}/${exercise})
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${mine} ${dir}/main.cpp)
    if(sandbox_ok AND uid EQUAL 0)
      execute_process(COMMAND chown -R ${sandbox_user}:${sandbox_user} ${area}/${safe})
    endif()
    string(JOIN ";" sandbox_value ${candidate} ${dir} env TMPDIR=${dir}/tmp HOME=${dir} ${drop})
    if(NOT sandbox_ok)
      set(sandbox_value "")
    endif()
    string(APPEND tests
           "add_test([==[${student}/${exercise}]==] [==[${CMAKE_COMMAND}]==] -D ROLE=one [==[-D DIR=${dir}]==] "
           "[==[-D KIT=${kit}]==] -D EXERCISE=${exercise} [==[-D CASES=${cases_${exercise}}]==] "
           "[==[-D RESULT=${results}/${exercise}]==] [==[-D CXX=${cache_CMAKE_CXX_COMPILER}]==] "
           "[==[-D CXX_FLAGS=${cache_CMAKE_CXX_FLAGS}]==] [==[-D LINK_FLAGS=${cache_CMAKE_EXE_LINKER_FLAGS}]==] "
           "[==[-D SANDBOX=${sandbox_value}]==] -P [==[${here}/grade.cmake]==])\n"
           "set_tests_properties([==[${student}/${exercise}]==] PROPERTIES TIMEOUT 900)\n")
    math(EXPR graded "${graded} + 1")
  endforeach()
endforeach()
file(WRITE ${area}/CTestTestfile.cmake "${tests}")
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
list(LENGTH students class)
say("Building and checking ${graded} programs of ${class} students, ${cores} at a time.")
if(graded GREATER 0)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${area} -j ${cores} OUTPUT_QUIET ERROR_QUIET)
endif()

# grades.csv, each student's reports and JUnit XML.
set(csv "student,exercise,held,cases,status\n")
foreach(student IN LISTS students)
  string(MAKE_C_IDENTIFIER "${student}" safe)
  set(results ${out}/.results/${safe})
  set(name "${student}")
  if(name MATCHES "[,\"]")
    string(REPLACE "\"" "\"\"" name "${name}")
    set(name "\"${name}\"")
  endif()
  set(suites "")
  set(passed 0)
  set(held_all 0)
  set(cases_all 0)
  file(MAKE_DIRECTORY ${out}/${student})
  foreach(exercise IN LISTS exercises)
    set(row "0,${cases_${exercise}},no report")
    if(EXISTS ${results}/${exercise}.row)
      file(READ ${results}/${exercise}.row row)
    endif()
    string(APPEND csv "${name},${exercise},${row}\n")
    string(REPLACE "," ";" cells "${row}")
    list(GET cells 0 held)
    list(GET cells 1 cases)
    list(GET cells 2 status)
    math(EXPR held_all "${held_all} + ${held}")
    math(EXPR cases_all "${cases_all} + ${cases}")
    if(status STREQUAL "passed")
      math(EXPR passed "${passed} + 1")
    endif()
    if(EXISTS ${results}/${exercise}.txt)
      file(COPY_FILE ${results}/${exercise}.txt ${out}/${student}/${exercise}.txt)
    endif()
    # A suite for the exercise: ctest's, renamed, or one failed case.
    if(EXISTS ${results}/${exercise}.xml)
      file(READ ${results}/${exercise}.xml suite)
      string(REGEX REPLACE "^<\\?xml[^>]*>[\r\n]*" "" suite "${suite}")
      string(REGEX REPLACE "^<testsuite name=\"[^\"]*\"" "<testsuite name=\"${exercise}\"" suite "${suite}")
    else()
      set(suite "<testsuite name=\"${exercise}\" tests=\"1\" failures=\"1\">\n"
                "  <testcase name=\"${exercise}\" classname=\"${exercise}\">"
                "<failure message=\"${status}\"/></testcase>\n</testsuite>\n")
      string(JOIN "" suite ${suite})
    endif()
    string(APPEND suites "${suite}")
  endforeach()
  file(WRITE ${out}/${student}.xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n${suites}</testsuites>\n")
  list(LENGTH exercises all)
  say("${student}: ${passed} of ${all} exercises passed, ${held_all} of ${cases_all} cases hold.")
endforeach()
file(WRITE ${out}/grades.csv "${csv}")
file(REMOVE_RECURSE ${out}/.results ${area})
string(TIMESTAMP ended "%s")
math(EXPR took "${ended} - ${started}")
say("Wrote ${out}/grades.csv, and each student's reports and JUnit XML, in ${took} s.")
