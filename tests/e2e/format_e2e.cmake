# Formatting codes drawn in tmux, read back from the pane with its escape sequences.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME e2e_format.FormatScreenTest
         COMMAND ${Python3_EXECUTABLE} -m unittest -v format_screen_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(e2e_format.FormatScreenTest PROPERTIES
                     TIMEOUT 120
                     ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
