# Focus and activity in the whole program: build/zirc in tmux against a private ngircd, the
# status line and the highlighted lines read back with their escape codes.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME e2e_attention.AttentionTest
         COMMAND ${Python3_EXECUTABLE} -m unittest -v attention_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(e2e_attention.AttentionTest PROPERTIES
                     TIMEOUT 120
                     ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
