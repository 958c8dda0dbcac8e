/*
 * Feeds a hand-made address list to ConnectReport and compares the lines it gives: one for each
 * tried address, and a second one where the attempt timed out or was refused.
 */
#include "app/ConnectReport.h"

#include "net/DriverResult.h"

#include <gtest/gtest.h>

namespace {

using net::HostAddress;

TEST(ConnectReport, OneLineForEachAttemptStartedAndWhyAFailedOneFailed) {
    net::TDriverAddressList list = net::TDriverAddressList::Of(
        {*HostAddress::Parse("2001:db8::1"), HostAddress::V4({10, 0, 0, 1}),
         *HostAddress::Parse("::1"), HostAddress::V4({10, 0, 0, 2}),
         HostAddress::V4({10, 0, 0, 3})});
    // Four results for five addresses: the last entry is left untried and must give no line, while
    // drOk and drAbandoned add nothing after "Connecting to".
    const std::uint8_t results[] = {net::drTimedOut, net::drRefused, net::drOk, net::drAbandoned};
    for (int i = 0; i < 4; ++i) {
        list.Entries[i].Tried = 1;
        list.Entries[i].Result = results[i];
    }
    EXPECT_EQ(app::ConnectReport(list, 6667),
              (std::vector<std::string>{
                  "-- Connecting to [2001:db8::1]:6667", "-- [2001:db8::1]:6667 did not answer",
                  "-- Connecting to 10.0.0.1:6667", "-- 10.0.0.1:6667 refused the connection",
                  "-- Connecting to [::1]:6667", "-- Connecting to 10.0.0.2:6667"}));
}

} // namespace
