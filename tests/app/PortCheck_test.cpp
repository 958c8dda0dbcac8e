/*
 * Runs PortProblem over a table of server texts, accepted ones first, and compares the whole
 * message, with an empty one meaning that the text is accepted.
 */
#include "app/PortCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Follows the specific complaint in every refusal, so the table holds only the part that differs.
constexpr const char* Rule = ": a port is a number from 1 to 65535, \"+\" before it for an "
                             "encrypted connection";

TEST(PortProblemTest, APortIsAWholeNumberFrom1To65535AfterAnOptionalPlus) {
    const struct {
        // The port is what follows the first colon after the host, so "host:66:67" complains about
        // "66:67". A bare IPv6 address such as "::1" is accepted without its last group being
        // taken for a port; with a port it needs brackets. A long port is quoted by its first 16
        // characters and "...".
        const char* server;
        std::string problem; // empty: accepted
    } cases[] = {
        {"irc.example.net", ""},
        {"irc.example.net:6667", ""},
        {"irc.example.net:+6697", ""},
        {"127.0.0.1:1", ""},
        {"127.0.0.1:65535", ""},
        {"host:006667", ""},
        {"", ""},
        {"[2001:db8::1]:+6697", ""},
        {"[::1]:6667", ""},
        {"[::1]", ""},
        {"::1", ""},
        {"2001:db8::1", ""},
        {"host:1740O", "\"1740O\" is not a port"},
        {"host:174000", "\"174000\" is not a port"},
        {"host:65536", "\"65536\" is not a port"},
        {"host:0", "\"0\" is not a port"},
        {"host:+0", "\"+0\" is not a port"},
        {"host:", "no port after the colon"},
        {"host:+", "\"+\" is not a port"},
        {"host:++6697", "\"++6697\" is not a port"},
        {"host:-1", "\"-1\" is not a port"},
        {"host: 6667", "\" 6667\" is not a port"},
        {"host:66:67", "\"66:67\" is not a port"},
        {"[::1]:", "no port after the colon"},
        {"[::1]:70000", "\"70000\" is not a port"},
        {"host:99999999999999999999", "\"9999999999999999...\" is not a port"},
    };
    for (const auto& c : cases) {
        const std::string expected = c.problem.empty() ? "" : c.problem + Rule;
        EXPECT_EQ(app::PortProblem(c.server), expected) << c.server;
    }
}

} // namespace
