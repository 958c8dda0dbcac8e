# Sequences of terminal sizes, each compared with a fresh start at the last size (tmux, ngircd).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
foreach(case test_grow_and_back test_shrink_and_back test_through_one_by_one
             test_mixed_sizes_ending_larger)
  add_test(NAME e2e_resize.ResizeTest.${case}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v resize_screen_test.ResizeTest.${case}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(e2e_resize.ResizeTest.${case} PROPERTIES
                       TIMEOUT 120
                       ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
endforeach()
