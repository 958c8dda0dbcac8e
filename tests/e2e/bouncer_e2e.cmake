# Behind a bouncer: build/zirc in tmux logs in to a private znc with a server password, znc in
# front of a private ngircd that restarts. The test skips itself when znc is missing.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME e2e_bouncer.BouncerTest
         COMMAND ${Python3_EXECUTABLE} -m unittest -v bouncer_client_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(e2e_bouncer.BouncerTest PROPERTIES
                     TIMEOUT 180
                     SKIP_REGULAR_EXPRESSION "skipped .znc"
                     ENVIRONMENT "ZIRC_BINARY=$<TARGET_FILE:zirc>;PYTHONDONTWRITEBYTECODE=1")
