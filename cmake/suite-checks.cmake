# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# The suite's own checks (scripts/check NAME), tests of this build labelled
# "check", so that CTest runs each alone as it runs any other:
#   ctest --preset release -R check_links
# Those that look at the downloads need the fixture dist, which builds them
# once; every check and every test of the real program is watched by the
# fixture machine, which lists the machine's files before the first and
# holds the list against them after the last. Included by tests/ with
# -DTAVRINDOLE_CHECKS=ON, as ./scripts/test configures it.
set(TAVRINDOLE_CROSS_TESTS "" CACHE STRING "The cross targets whose tests the suite runs")

function(suite_check name)
  cmake_parse_arguments(check "" "" "NEEDS;SETS;COMMAND" ${ARGN})
  add_test(NAME check_${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/check ${check_COMMAND})
  set_tests_properties(check_${name} PROPERTIES LABELS check TIMEOUT 1800
                       FIXTURES_REQUIRED "machine;${check_NEEDS}" FIXTURES_SETUP "${check_SETS}")
endfunction()

# Watched by the fixture machine too: the real program's tests, here.
get_property(program_tests DIRECTORY PROPERTY TESTS)
set_property(TEST ${program_tests} APPEND PROPERTY FIXTURES_REQUIRED machine)
set_property(TEST package APPEND PROPERTY FIXTURES_REQUIRED dist)

foreach(name format budgets licences workflows links docs_packages tidy bench asan fuzz)
  suite_check(${name} COMMAND ${name})
endforeach()
suite_check(dist SETS dist COMMAND dist)
foreach(name sbom record hardening reprotest page_size installed)
  suite_check(${name} NEEDS dist COMMAND ${name})
endforeach()
foreach(target ${TAVRINDOLE_CROSS_TESTS})
  suite_check(target_${target} NEEDS dist COMMAND target ${target})
endforeach()

add_test(NAME check_machine_before COMMAND ${PROJECT_SOURCE_DIR}/scripts/check machine_before)
add_test(NAME check_machine_after COMMAND ${PROJECT_SOURCE_DIR}/scripts/check machine_after)
set_tests_properties(check_machine_before PROPERTIES LABELS check FIXTURES_SETUP machine)
set_tests_properties(check_machine_after PROPERTIES LABELS check FIXTURES_CLEANUP machine)
