# No test may write into the home of whoever runs the suite. Every test runs
# through tests/support/own-home.sh, with a home and XDG folders of its own
# that must stay empty of stray files, and a fixture compares the real home
# before the first test and after the last. add_test is wrapped for this, so
# that no test, here or in a folder added later, can be left out.
set(LEXIQUANT_OWN_HOME ${PROJECT_SOURCE_DIR}/tests/support/own-home.sh)
set(LEXIQUANT_REAL_HOME_LISTING ${CMAKE_BINARY_DIR}/real-home.txt)

function(add_test)
  if(NOT ARGV0 STREQUAL "NAME")
    message(FATAL_ERROR "add_test(${ARGV0} ...): use add_test(NAME ... COMMAND ...)")
  endif()
  cmake_parse_arguments(T "COMMAND_EXPAND_LISTS" "NAME;WORKING_DIRECTORY" "COMMAND;CONFIGURATIONS" ${ARGN})
  list(POP_FRONT T_COMMAND program)
  # add_test finds a target named first; behind the wrapper it must be told.
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  set(more)
  if(T_WORKING_DIRECTORY)
    list(APPEND more WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  endif()
  if(T_CONFIGURATIONS)
    list(APPEND more CONFIGURATIONS ${T_CONFIGURATIONS})
  endif()
  if(T_COMMAND_EXPAND_LISTS)
    list(APPEND more COMMAND_EXPAND_LISTS)
  endif()
  _add_test(NAME ${T_NAME} COMMAND ${LEXIQUANT_OWN_HOME} ${program} ${T_COMMAND} ${more})
  set_property(TEST ${T_NAME} APPEND PROPERTY FIXTURES_REQUIRED lexiquant_real_home)
endfunction()

_add_test(NAME real_home_before COMMAND ${PROJECT_SOURCE_DIR}/tests/support/real-home.sh
  before ${LEXIQUANT_REAL_HOME_LISTING})
_add_test(NAME real_home_after COMMAND ${PROJECT_SOURCE_DIR}/tests/support/real-home.sh
  after ${LEXIQUANT_REAL_HOME_LISTING})
set_tests_properties(real_home_before PROPERTIES FIXTURES_SETUP lexiquant_real_home)
set_tests_properties(real_home_after PROPERTIES FIXTURES_CLEANUP lexiquant_real_home)
