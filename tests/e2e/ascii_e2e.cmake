# The program on terminals without UTF-8 (LANG=C, TERM=vt100) in tmux, its output recorded.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
zirc_e2e_cases(e2e_ascii.AsciiScreenTest ascii_screen_test.AsciiScreenTest
               CASES test_lang_c test_vt100)
