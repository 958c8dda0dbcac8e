# Typed commands, long messages split over several lines and CTCP answers: build/zirc in tmux
# against a private ngircd on loopback. Each case is its own ctest test.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(typed_e2e_cases
    TypedCommandTest.test_me_and_msg_with_several_words
    TypedCommandTest.test_a_long_message_arrives_whole_in_several_messages
    TypedCommandTest.test_a_command_that_needs_a_channel_says_so_in_the_session_window
    TypedCommandTest.test_ctcp_requests_are_answered)
zirc_e2e_cases(e2e_typed typed_client_test CASES ${typed_e2e_cases})
