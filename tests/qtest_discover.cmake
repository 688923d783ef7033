# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the test functions of a QtTest program (`-functions`) and writes a CTest file with one
# test per function, so that a failure names its case. Run after each build of the program, as
# gtest_discover_tests does for GoogleTest:
#   cmake -D TEST_EXECUTABLE=... -D TEST_PREFIX=... -D CTEST_FILE=... -D PROPERTIES_FILE=... -P this

include(${PROPERTIES_FILE}) # TEST_ENVIRONMENT, TEST_TIMEOUT

# The program runs with the tests' own environment: headless, and with the sanitizers' options.
foreach(assignment IN LISTS TEST_ENVIRONMENT)
  string(FIND "${assignment}" "=" split)
  string(SUBSTRING "${assignment}" 0 ${split} variable)
  math(EXPR valueStart "${split} + 1")
  string(SUBSTRING "${assignment}" ${valueStart} -1 value)
  set(ENV{${variable}} "${value}")
endforeach()

execute_process(COMMAND "${TEST_EXECUTABLE}" -functions
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} -functions failed (${status}):\n${listing}\n${errors}")
endif()

set(content "# Written by qtest_discover.cmake from ${TEST_EXECUTABLE} -functions\n")
string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
    set(function "${CMAKE_MATCH_1}")
    set(test "${TEST_PREFIX}.${function}")
    string(APPEND content
      "add_test([==[${test}]==] [==[${TEST_EXECUTABLE}]==] [==[${function}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT [==[${TEST_ENVIRONMENT}]==] TIMEOUT ${TEST_TIMEOUT})\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} -functions listed no test function:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${content}")
