# The application's end-to-end runs: build/zirc in tmux against a private ngircd on loopback.
# Each case is its own ctest test so that they run side by side under ctest -j.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(app_e2e_cases
    StartupTest.test_setup_dialog_on_first_run_writes_the_file_and_logs_in
    StartupTest.test_command_line_overrides_nick_and_host_for_this_run_only
    ChannelTest.test_join_talk_see_a_nick_change_and_part
    ChannelTest.test_a_private_message_opens_a_query_window_and_replies_go_back
    ChannelTest.test_a_pasted_block_goes_out_line_by_line_and_its_last_line_stays_typed
    EndingTest.test_alt_x_ends_the_program
    EndingTest.test_file_exit_ends_the_program
    EndingTest.test_closing_the_session_window_twice_quits
    EndingTest.test_without_reconnect_the_server_going_away_ends_the_program
    ReconnectTest.test_a_restarted_server_is_logged_in_to_again_and_the_channel_rejoined
    ConnectUnderWayTest.test_menus_work_and_alt_x_ends_a_connect_that_never_completes)
zirc_e2e_cases(e2e_app app_client_test CASES ${app_e2e_cases})
zirc_screen_e2e(e2e_app.ScreenTest.test_a_terminal_resize_redraws_every_window
                app_client_test.ScreenTest.test_a_terminal_resize_redraws_every_window
                "${zirc_screen_terms}")
