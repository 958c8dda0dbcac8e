# One whole session under valgrind's memcheck. A sanitizer build cannot run under valgrind,
# so the test exists only in plain builds.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(ZIRC_VALGRIND valgrind)
if(ZIRC_VALGRIND AND NOT ZIRC_SANITIZE)
  add_test(NAME e2e_valgrind.session
           COMMAND ${Python3_EXECUTABLE} -m unittest -v valgrind_session_test
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(e2e_valgrind.session PROPERTIES
                       TIMEOUT 240
                       ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
endif()
