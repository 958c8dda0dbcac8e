# The program on terminals without UTF-8 (LANG=C, TERM=vt100) in tmux, its output recorded.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
foreach(case test_lang_c test_vt100)
  add_test(NAME e2e_ascii.AsciiScreenTest.${case}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v ascii_screen_test.AsciiScreenTest.${case}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(e2e_ascii.AsciiScreenTest.${case} PROPERTIES
                       TIMEOUT 120
                       ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
endforeach()
