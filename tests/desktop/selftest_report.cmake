# Runs `ombrix-control-systems --selftest` and checks its report against the list of
# capabilities that are not solved yet (PENDING_FILE): every other capability must be solved,
# none of the listed ones may be, every figure must be drawn, and the verdict and exit code must
# agree.
# usage: cmake -DPROGRAM=<program> -DPENDING_FILE=<list> -DCAPABILITIES=<count> -P selftest_report.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --selftest RESULT_VARIABLE code OUTPUT_VARIABLE report ERROR_VARIABLE errors)
message(STATUS "exit code ${code}\n${report}")

file(STRINGS "${PENDING_FILE}" lines)
set(pending "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
    list(APPEND pending "${line}")
  endif()
endforeach()
list(LENGTH pending pending_count)

if(NOT report MATCHES "^OMBRIX Control Systems 1\\.2\\.0 self-test: 1 models\n")
  message(FATAL_ERROR "the report does not start with its header line")
endif()
if(NOT report MATCHES "\nSUMMARY models=1 capabilities=([0-9]+) solved=([0-9]+) not_answered=([0-9]+) crashed=([0-9]+) [^\n]* => (PASS|FAIL)\n$")
  message(FATAL_ERROR "the report does not end with its SUMMARY line")
endif()
set(capabilities ${CMAKE_MATCH_1})
set(solved ${CMAKE_MATCH_2})
set(not_answered ${CMAKE_MATCH_3})
set(crashed ${CMAKE_MATCH_4})
set(verdict ${CMAKE_MATCH_5})

string(REGEX MATCH " figures=([0-9]+) \\(capabilities with figures ([0-9]+)\\) figures_not_drawn=([0-9]+) " counts "${report}")
set(figures ${CMAKE_MATCH_1})
set(figured_capabilities ${CMAKE_MATCH_2})
set(figures_not_drawn ${CMAKE_MATCH_3})
if(NOT figures_not_drawn EQUAL 0)
  message(FATAL_ERROR "${figures_not_drawn} of ${figures} figures were not drawn")
endif()
if(NOT figures GREATER 0 OR NOT figured_capabilities GREATER 0)
  message(FATAL_ERROR "the self-test drew no figures")
endif()

if(NOT capabilities EQUAL CAPABILITIES)
  message(FATAL_ERROR "the self-test visited ${capabilities} capabilities, not ${CAPABILITIES}")
endif()
math(EXPR expected_solved "${capabilities} - ${pending_count}")
if(NOT solved EQUAL expected_solved)
  message(FATAL_ERROR "solved=${solved}, but ${pending_count} capabilities are listed as not solved yet out of "
                      "${capabilities}: solve the listed ones or take those that answer off ${PENDING_FILE}")
endif()
math(EXPR unsolved "${not_answered} + ${crashed}")
if(NOT unsolved EQUAL pending_count)
  message(FATAL_ERROR "${unsolved} capabilities were not solved, but ${pending_count} are listed")
endif()

# Every capability that the report names as unsolved must be listed.
string(REGEX MATCHALL "\n  (not answered|crashed): control_systems/[a-z0-9_]+" named "${report}")
foreach(entry IN LISTS named)
  string(REGEX REPLACE ".*/" "" key "${entry}")
  if(NOT key IN_LIST pending)
    message(FATAL_ERROR "${key} is not solved and not listed as pending")
  endif()
endforeach()

if(pending_count EQUAL 0)
  set(expected_verdict PASS)
  set(expected_code 0)
else()
  set(expected_verdict FAIL)
  set(expected_code 1)
endif()
if(NOT verdict STREQUAL expected_verdict OR NOT code EQUAL expected_code)
  message(FATAL_ERROR "verdict ${verdict} with exit code ${code}, expected ${expected_verdict} and ${expected_code}")
endif()

# Every worked-example question is read as its own capability by the question reader.
set(ask_line "\nASK example_questions=${CAPABILITIES} read_as_own_capability=${CAPABILITIES} \\(100\\.0%\\) ")
if(NOT report MATCHES "${ask_line}")
  message(FATAL_ERROR "not every worked-example question is read as its own capability")
endif()

# Every formula tree and every condition tree of the model document is typeset.
set(math_line "\nMATH formulas=${CAPABILITIES} typeset=${CAPABILITIES} \\(100\\.00%\\) shown_as_text=0 conditions=167 conditions_with_typeset_math=93 failed=0\n")
if(NOT report MATCHES "${math_line}")
  message(FATAL_ERROR "the MATH line does not count every formula and condition tree as typeset")
endif()
