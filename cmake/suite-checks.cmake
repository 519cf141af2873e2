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

# COST: about the seconds it takes in CI, so that CTest starts the longest
# first and the two at a time end together.
function(suite_check name)
  cmake_parse_arguments(check "" "COST" "NEEDS;SETS;COMMAND" ${ARGN})
  add_test(NAME check_${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/check ${check_COMMAND})
  set_tests_properties(check_${name} PROPERTIES LABELS check TIMEOUT 1800 COST "${check_COST}"
                       FIXTURES_REQUIRED "machine;${check_NEEDS}" FIXTURES_SETUP "${check_SETS}")
endfunction()

# Watched by the fixture machine too: the real program's tests, here.
get_property(program_tests DIRECTORY PROPERTY TESTS)
set_property(TEST ${program_tests} APPEND PROPERTY FIXTURES_REQUIRED machine)
set_property(TEST package APPEND PROPERTY FIXTURES_REQUIRED dist)
set_property(TEST soak PROPERTY COST 160)

foreach(name format budgets licences workflows links docs_packages tidy bench targets)
  suite_check(${name} COMMAND ${name})
endforeach()
suite_check(asan COST 50 COMMAND asan)
suite_check(fuzz COST 70 COMMAND fuzz)
suite_check(dist SETS dist COST 999 COMMAND dist)
foreach(name sbom record hardening page_size installed)
  suite_check(${name} NEEDS dist COMMAND ${name})
endforeach()
suite_check(reprotest NEEDS dist COST 110 COMMAND reprotest)
foreach(target ${TAVRINDOLE_CROSS_TESTS})
  suite_check(target_${target} NEEDS dist COST 260 COMMAND target ${target})
endforeach()

add_test(NAME check_machine_before COMMAND ${PROJECT_SOURCE_DIR}/scripts/check machine_before)
add_test(NAME check_machine_after COMMAND ${PROJECT_SOURCE_DIR}/scripts/check machine_after)
set_tests_properties(check_machine_before PROPERTIES LABELS check FIXTURES_SETUP machine)
set_tests_properties(check_machine_after PROPERTIES LABELS check FIXTURES_CLEANUP machine)
