# Sequences of terminal sizes, each compared with a fresh start at the last size (tmux, ngircd).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
foreach(case test_grow_and_back test_shrink_and_back test_through_one_by_one
             test_mixed_sizes_ending_larger)
  zirc_screen_e2e(e2e_resize.ResizeTest.${case} resize_screen_test.ResizeTest.${case}
                  "${zirc_screen_terms}")
endforeach()
