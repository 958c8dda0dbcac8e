// The one reset of program-wide state, as tests that share a process meet it.

#include "irc/Dispatch.h"
#include "support/HeadlessApp.h"
#include "support/SessionTranscript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ProgramStateReset, AHalfReadLineEndsWithTheSessionThatReadIt) {
    // The first session's server stops in the middle of a line; the next session's first
    // line must be read as a line of its own, not as the rest of that one.
    {
        support::SessionTranscript first;
        first.driver.AddLinePart(":srv NOTICE me :the first half of a line that never e");
        irc::ReceiveStep();
        ASSERT_THAT(first.Shown(""), Contains(HasSubstr("the first half")));
    }
    support::SessionTranscript second;
    second.Receive("PING :next");
    EXPECT_THAT(second.Sent(), ElementsAre("PONG :next"));
}

TEST(ProgramStateReset, NothingAFixtureInstalledOutlivesIt) {
    std::int32_t fakeTicks = 0;
    {
        support::HeadlessApp<> h;
        h.clock.ticks = 0x7FFF0000;
        fakeTicks = platform::clock().Ticks();
        EXPECT_TRUE(net::TcpDriverFound);
    }
    EXPECT_EQ(fakeTicks, 0x7FFF0000);
    EXPECT_NE(platform::clock().Ticks(), 0x7FFF0000);
    EXPECT_FALSE(net::TcpDriverFound);
    EXPECT_EQ(platform::Vectors().Get(0x60), nullptr);
    EXPECT_EQ(tv::TProgram::deskTop, nullptr);
}

} // namespace
