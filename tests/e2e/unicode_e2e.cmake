# The program in tmux showing wide characters, combining marks and emoji wrapped in a channel
# window, read back from the pane and measured in terminal columns. On every type that is sent
# UTF-8; a vt100 is sent ASCII, with a '?' for each character outside it (ascii_e2e).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
zirc_screen_e2e(e2e_unicode.UnicodeScreenTest unicode_screen_test
                "xterm-256color;tmux-256color;screen-256color;linux")
