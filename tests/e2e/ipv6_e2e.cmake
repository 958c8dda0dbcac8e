# The whole program against ngircd on the IPv6 loopback address. Where the machine has none the
# case says so and ctest counts it as skipped.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(ipv6_e2e_case Ipv6ClientTest.test_a_bracketed_ipv6_server_is_dialled_shown_and_logged_in_to)
zirc_e2e_cases(e2e_ipv6 ipv6_client_test CASES ${ipv6_e2e_case}
               SKIP "skipped 'this machine has no IPv6")
