# Encrypted connections of the whole program against ngircd's TLS port on loopback; each case
# is its own ctest test so that they run side by side under ctest -j.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(ZIRC_OPENSSL openssl)
if(ZIRC_OPENSSL)
  set(tls_e2e_cases
      TlsClientTest.test_verified_connection_logs_in_joins_and_receives_a_message
      TlsClientTest.test_a_certificate_for_another_name_is_refused_with_the_reason
      TlsClientTest.test_the_environment_variable_lets_a_mismatched_certificate_through)
  zirc_e2e_cases(e2e_tls tls_client_test CASES ${tls_e2e_cases})
endif()
