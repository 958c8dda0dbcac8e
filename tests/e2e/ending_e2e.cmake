# How the program ends: the exit status of every refusal to start, and the terminal handed back
# on signals from outside. Each case is its own ctest test so that they run side by side.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_library(no_inet_socket MODULE ${CMAKE_CURRENT_SOURCE_DIR}/no_inet_socket.c)
target_link_libraries(no_inet_socket PRIVATE ${CMAKE_DL_LIBS})
# The library must not carry the sanitizer runtime of the build it is loaded into.
target_compile_options(no_inet_socket PRIVATE -fno-sanitize=all)
target_link_options(no_inet_socket PRIVATE -fno-sanitize=all)
set(ending_e2e_cases
    exit_status_test.ExitStatusTest.test_not_a_terminal
    exit_status_test.ExitStatusTest.test_unknown_terminal_type
    exit_status_test.ExitStatusTest.test_no_tcp_driver
    signals_test.EndingSignalTest.test_each_ending_signal_hands_the_terminal_back_and_ends_by_it
    signals_test.StopSignalTest.test_a_stop_from_outside_hands_the_terminal_back_until_it_continues)
zirc_e2e_cases(e2e_ending "" CASES ${ending_e2e_cases} TIMEOUT 180
               ENVIRONMENT "ZIRC_NO_INET=$<TARGET_FILE:no_inet_socket>")
