# Included by CTest for each test program (the variables come from the file
# tests/CMakeLists.txt generates for it): the program's cases are listed once after each
# build, and each suite becomes one CTest test that runs all its cases in one process.
# Starting a sanitized test program costs about a third of a second, which for most cases
# is more than the case itself. The suites of the long tests (tests/long_tests.cmake),
# and those named in QUENDRAL_CASE_BY_CASE, keep one test per case, so that no single
# test runs for minutes and the longest ones can start first.
# CTest includes this with no policies set; if(... IN_LIST ...) needs one.
cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)
if(NOT EXISTS "${_exe}")
  add_test("${_program}_NOT_BUILT" "${_program}_NOT_BUILT")
  cmake_policy(POP)
  return()
endif()

set(_cases "${_exe}.cases")
if(NOT EXISTS "${_cases}" OR NOT "${_cases}" IS_NEWER_THAN "${_exe}"
   OR NOT "${_cases}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${_exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${_dir}"
                  OUTPUT_VARIABLE _listed ERROR_VARIABLE _listed_err RESULT_VARIABLE _status
                  TIMEOUT 60)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${_exe} could not list its cases (${_status}):\n${_listed}${_listed_err}")
  endif()
  # A chained case names the case whose saved game it starts from in its listing's note
  # ("# GetParam() = after Crux"): kept, as " after:Crux". The other comments after
  # parameterised cases may hold anything, list separators included.
  string(REGEX REPLACE "  # GetParam\\(\\) = after ([A-Za-z0-9_]+)\n" " after:\\1\n" _listed "${_listed}")
  string(REGEX REPLACE "  #[^\n]*" "" _listed "${_listed}")
  string(REGEX REPLACE "[][;]" "" _listed "${_listed}")
  file(WRITE "${_cases}" "${_listed}")
endif()

file(STRINGS "${_cases}" _lines)
set(_suite "")
set(_suites "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ ].*)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set(_in_${_suite} "")
  elseif(_suite AND _line MATCHES "^  ([^ ]+)( after:([^ ]+))?$")
    list(APPEND _in_${_suite} "${CMAKE_MATCH_1}")
    set(_after_${_suite}.${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
  endif()
endforeach()

set(_all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n\
(\\[  SKIPPED \\] [^\n]*\n)*(\n  YOU HAVE [0-9]+ DISABLED TESTS?\n\n?)?$")
foreach(_suite IN LISTS _suites)
  if("${_in_${_suite}}" STREQUAL "")
    continue()
  endif()
  # "Rows/PotionBands" is split when "PotionBands" is.
  string(REGEX REPLACE "^.*/" "" _bare "${_suite}")
  if(_bare IN_LIST _case_by_case)
    foreach(_case IN LISTS _in_${_suite})
      add_test("${_suite}.${_case}" "${_exe}" "--gtest_filter=${_suite}.${_case}")
      set_tests_properties("${_suite}.${_case}" PROPERTIES WORKING_DIRECTORY "${_dir}"
                           ENVIRONMENT "${_env}" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
      # A chained suite's case starts from what the case its listing names left (the
      # dark road from the Crux, not from the destroyer's ending listed before it), so
      # it runs after that one, and not at all when that one failed.
      if(_bare IN_LIST _chained)
        set_tests_properties("${_suite}.${_case}" PROPERTIES FIXTURES_SETUP "${_suite}.${_case}")
        if(_after_${_suite}.${_case})
          set_tests_properties("${_suite}.${_case}" PROPERTIES
                               FIXTURES_REQUIRED "${_suite}.${_after_${_suite}.${_case}}")
        endif()
      endif()
    endforeach()
    # A chain runs one case at a time, so it is as long as all its cases together: each
    # case is started before anything else that is waiting, with what is left of its
    # chain as its cost, so that the chain does not wait on shorter work at every link.
    if(_bare IN_LIST _chained)
      list(LENGTH _in_${_suite} _left)
      foreach(_case IN LISTS _in_${_suite})
        math(EXPR _cost "1000 + 100 * ${_left}")
        set_tests_properties("${_suite}.${_case}" PROPERTIES COST ${_cost})
        math(EXPR _left "${_left} - 1")
      endforeach()
    endif()
  else()
    # A case that skips itself among others that ran leaves the suite passed. A suite
    # all of whose cases skipped is reported skipped, not passed: GoogleTest's summary
    # then counts no case passed and lists skipped ones only. A failed case (listed after
    # them) or anything printed after the summary breaks the match, so that a failure
    # beside the skips still fails.
    # A suite name two programs share is told apart by the program that came second.
    set(_test "${_suite}")
    if(_test IN_LIST _quendral_suite_tests)
      set(_test "${_suite} (${_program})")
    endif()
    list(APPEND _quendral_suite_tests "${_test}")
    add_test("${_test}" "${_exe}" "--gtest_filter=${_suite}.*")
    set_tests_properties("${_test}" PROPERTIES WORKING_DIRECTORY "${_dir}" ENVIRONMENT "${_env}"
                         SKIP_REGULAR_EXPRESSION "${_all_skipped}")
  endif()
endforeach()
cmake_policy(POP)
