# Everyday IRC end to end: build/zirc in tmux against a private ngircd on loopback.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(everyday_e2e_cases
    NickInUseTest.test_a_taken_login_nick_is_tried_again_and_the_new_one_is_ours
    NamesListTest.test_marks_follow_joins_modes_and_quits_in_order)
zirc_e2e_cases(e2e_everyday everyday_client_test CASES ${everyday_e2e_cases})
