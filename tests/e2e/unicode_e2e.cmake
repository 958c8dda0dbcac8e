# The program in tmux showing wide characters, combining marks and emoji wrapped in a channel
# window, read back from the pane and measured in terminal columns.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME e2e_unicode.UnicodeScreenTest
         COMMAND ${Python3_EXECUTABLE} -m unittest -v unicode_screen_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(e2e_unicode.UnicodeScreenTest PROPERTIES
                     TIMEOUT 120
                     ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
