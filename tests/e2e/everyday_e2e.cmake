# Everyday IRC end to end: build/zirc in tmux against a private ngircd on loopback.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(everyday_e2e_cases
    NickInUseTest.test_a_taken_login_nick_is_tried_again_and_the_new_one_is_ours
    NamesListTest.test_marks_follow_joins_modes_and_quits_in_order)
foreach(case ${everyday_e2e_cases})
  add_test(NAME e2e_everyday.${case}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v everyday_client_test.${case}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(e2e_everyday.${case} PROPERTIES
                       TIMEOUT 120
                       ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
endforeach()
