# The whole program against a scripted hostile server on loopback. Each case is its own ctest
# test so that they run side by side under ctest -j.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(hostile_e2e_cases
    ControlCodeTest.test_in_messages
    ControlCodeTest.test_in_nicks
    ControlCodeTest.test_in_channel_names
    ControlCodeTest.test_in_topics
    ControlCodeTest.test_in_numerics
    DataTest.test_nul_bytes_leave_the_rest_of_the_line_shown
    DataTest.test_invalid_utf8_is_drawn_and_what_follows_survives
    DataTest.test_a_character_and_a_line_end_split_across_segments
    StreamTest.test_a_100000_byte_line_without_its_end
    StreamTest.test_a_server_that_stops_in_the_middle_of_a_line
    StreamTest.test_a_million_lines_keep_memory_bounded
    ConnectionTest.test_without_reconnect_a_reset_ends_the_program_cleanly
    ConnectionTest.test_a_server_that_never_answers_the_connect
    ConnectionTest.test_while_a_connect_goes_unanswered_the_screen_is_live_and_alt_x_ends_at_once
    VolumeTest.test_names_replies_with_20000_names
    VolumeTest.test_nine_numbered_windows_and_a_tenth_without_a_number)
zirc_e2e_cases(e2e_hostile hostile_client_test CASES ${hostile_e2e_cases})
