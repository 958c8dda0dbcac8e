# The everyday cases again against a private inspircd on loopback, a server that writes its
# lines differently (a colon before whichever parameter is last, its own quit and names forms).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(inspircd_e2e_cases
    app_client_test.ChannelTest.test_join_talk_see_a_nick_change_and_part
    app_client_test.ChannelTest.test_a_private_message_opens_a_query_window_and_replies_go_back
    app_client_test.ReconnectTest.test_a_restarted_server_is_logged_in_to_again_and_the_channel_rejoined
    everyday_client_test.NickInUseTest.test_a_taken_login_nick_is_tried_again_and_the_new_one_is_ours
    everyday_client_test.NamesListTest.test_marks_follow_joins_modes_and_quits_in_order
    typed_client_test.TypedCommandTest.test_me_and_msg_with_several_words
    typed_client_test.TypedCommandTest.test_a_long_message_arrives_whole_in_several_messages
    typed_client_test.TypedCommandTest.test_ctcp_requests_are_answered)
zirc_e2e_cases(e2e_inspircd "" CASES ${inspircd_e2e_cases}
               ENVIRONMENT ZIRC_E2E_SERVER=inspircd)
