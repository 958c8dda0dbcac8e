# Formatting codes drawn in tmux, read back from the pane with its escape sequences. The test
# reads italics and 256 colours back: screen-256color has no italics, linux has 8 colours and
# vt100 none.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
zirc_screen_e2e(e2e_format.FormatScreenTest format_screen_test "xterm-256color;tmux-256color")
