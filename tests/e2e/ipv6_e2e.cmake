# The whole program against ngircd on the IPv6 loopback address. Where the machine has none the
# case says so and ctest counts it as skipped.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(ipv6_e2e_case Ipv6ClientTest.test_a_bracketed_ipv6_server_is_dialled_shown_and_logged_in_to)
add_test(NAME e2e_ipv6.${ipv6_e2e_case}
         COMMAND ${Python3_EXECUTABLE} -m unittest -v ipv6_client_test.${ipv6_e2e_case}
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(e2e_ipv6.${ipv6_e2e_case} PROPERTIES
                     TIMEOUT 120
                     SKIP_REGULAR_EXPRESSION "skipped 'this machine has no IPv6"
                     ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
