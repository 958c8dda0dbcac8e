# Logins with SASL and a server password against a scripted server on loopback (ngircd has no
# SASL). Each case is its own ctest test so that they run side by side under ctest -j.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(ZIRC_OPENSSL openssl)
if(ZIRC_OPENSSL)
  set(sasl_e2e_cases
      SaslClientTest.test_plain_logs_in_with_the_password_from_its_file
      SaslClientTest.test_the_server_password_goes_first_and_a_failed_login_goes_on
      SaslClientTest.test_a_failed_login_ends_the_connection_when_sasl_is_required
      SaslClientTest.test_a_password_file_others_can_read_is_refused
      SaslClientTest.test_external_shows_the_client_certificate_over_tls
      SaslClientTest.test_a_key_others_can_read_is_not_shown_and_the_login_goes_on)
  zirc_e2e_cases(e2e_sasl sasl_client_test CASES ${sasl_e2e_cases})
endif()
