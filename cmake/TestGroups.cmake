# Run by ctest as it reads a test folder: adds a GoogleTest program's tests,
# a group of one suite's tests to a process. A sanitized test program's start
# and exit took longer than most of its tests, so that one process a test
# spent most of the suite's time starting programs.
#
# Set by the folder's include file (tovra_add_tests):
#   TOVRA_PROGRAM      the test program
#   TOVRA_NAME         its name, the first part of every test's name
#   TOVRA_ALONE        a GoogleTest filter: tests each run in a process of its
#                      own, first
#   TOVRA_GROUP        the most tests in one group
#   TOVRA_COST         what one of its tests costs (ctest starts the costly first)
#   TOVRA_ENVIRONMENT  the tests' environment
#   TOVRA_GROUPS_FILE  the tests as added, made again when the program or
#                      these settings are newer
#
# A group's name is the program's, then its suite's: "mfc_tests:Painting", and
# "#2", "#3" for a suite's further groups; a test run alone is named by the
# program's name, then its own. A group passes when each of its tests passes
# or is skipped: `.ci/run` names the skipped ones from GoogleTest's own lines.

function(tovra_list_tests filter out)
  execute_process(COMMAND "${TOVRA_PROGRAM}" --gtest_list_tests "--gtest_filter=${filter}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TOVRA_PROGRAM} did not list its tests (${result}):\n${listing}${errors}")
  endif()
  # A parameter's text (after "#") may hold anything; the names themselves
  # hold no list separator.
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(tests "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)$" AND suite)
      list(APPEND tests "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${tests}" PARENT_SCOPE)
endfunction()

# add_test and set_tests_properties lines for one ctest test.
function(tovra_test_lines name filter cost out)
  set(lines "add_test([==[${TOVRA_NAME}:${name}]==] [==[${TOVRA_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
  string(APPEND lines "set_tests_properties([==[${TOVRA_NAME}:${name}]==] PROPERTIES"
                      " ENVIRONMENT [==[${TOVRA_ENVIRONMENT}]==] COST ${cost})\n")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The group gathered so far (name, filter, count), if any, added to content.
macro(tovra_add_group)
  if(count GREATER 0)
    math(EXPR cost "${TOVRA_COST} * ${count}")
    tovra_test_lines("${name}" "${filter}" ${cost} lines)
    string(APPEND content "${lines}")
  endif()
endmacro()

function(tovra_write_groups)
  set(content "# Made by ${CMAKE_CURRENT_LIST_FILE} from ${TOVRA_PROGRAM} --gtest_list_tests.\n")
  set(others "*")
  if(TOVRA_ALONE)
    tovra_list_tests("${TOVRA_ALONE}" alone)
    foreach(test IN LISTS alone)
      tovra_test_lines("${test}" "${test}" 100000 lines)
      string(APPEND content "${lines}")
    endforeach()
    set(others "-${TOVRA_ALONE}")
  endif()
  tovra_list_tests("${others}" tests)

  # One suite's tests, in order, TOVRA_GROUP at most to a group.
  set(suite "")
  set(count 0)
  foreach(test IN LISTS tests)
    string(REGEX REPLACE "\\..*" "" its_suite "${test}")
    if(its_suite STREQUAL suite AND count LESS TOVRA_GROUP)
      string(APPEND filter ":${test}")
      math(EXPR count "${count} + 1")
      continue()
    endif()
    tovra_add_group()
    if(its_suite STREQUAL suite)
      math(EXPR part "${part} + 1")
      set(name "${suite}#${part}")
    else()
      set(suite "${its_suite}")
      set(part 1)
      set(name "${suite}")
    endif()
    set(filter "${test}")
    set(count 1)
  endforeach()
  tovra_add_group()
  file(WRITE "${TOVRA_GROUPS_FILE}" "${content}")
endfunction()

if(NOT EXISTS "${TOVRA_PROGRAM}")
  # Not built (yet): one test that says so, as a failure.
  add_test("${TOVRA_NAME}_NOT_BUILT" "${TOVRA_PROGRAM}")
  return()
endif()
if(NOT EXISTS "${TOVRA_GROUPS_FILE}" OR "${TOVRA_PROGRAM}" IS_NEWER_THAN "${TOVRA_GROUPS_FILE}" OR
   "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${TOVRA_GROUPS_FILE}" OR
   "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TOVRA_GROUPS_FILE}")
  tovra_write_groups()
endif()
include("${TOVRA_GROUPS_FILE}")
