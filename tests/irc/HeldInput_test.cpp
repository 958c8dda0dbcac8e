// The connection while the shell escape has the terminal: PINGs answered at once, every other
// line kept and taken up on return in the order it came, and nothing shown meanwhile.
#include "DispatchTranscript.h"
#include "irc/ClientConfig.h"
#include "irc/Dispatch.h"
#include "irc/HeldInput.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using irctest::DispatchTranscript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A test queues lines in the driver, calls Begin and ReadArrived as the shell escape would, then
// runs ReceiveAll for the return to the screen.
class HeldInputTest : public ::testing::Test {
protected:
    HeldInputTest() { irc::Config.floodBurst = 1 << 20; }
    // Receive steps until nothing more waits.
    void ReceiveAll() {
        // The bound ends the loop if input never runs dry. A step is taken before the check, so
        // even an empty queue gets one.
        for (int i = 0; i < 100; ++i) {
            irc::ReceiveStep();
            if (!irc::ReceiveDataWaiting())
                return;
        }
    }
    DispatchTranscript t;
};

TEST_F(HeldInputTest, PingsAreAnsweredAtOnceAndTheRestIsShownOnReturnInOrder) {
    // 400 characters run past the 255 bytes one read of a line takes, so the kept line needs
    // several reads.
    const std::string longText(400, 'x');
    t.driver.AddLine(":srv NOTICE me :first");
    t.driver.AddLine("PING :tok1");
    t.driver.AddLine(":bob!b@h PRIVMSG #x :" + longText);
    t.driver.AddLine("ping tok2");
    t.driver.AddLine(":srv NOTICE me :last");
    irc::HeldInput.Begin(false);
    EXPECT_TRUE(irc::HeldInput.ReadArrived());
    EXPECT_THAT(t.Sent(), ElementsAre("PONG :tok1", "PONG tok2"));
    EXPECT_THAT(t.Shown(""), IsEmpty());
    EXPECT_FALSE(t.driver.HasUnreadLines());

    ReceiveAll();
    // Sent hands over what was written since the last call, so a kept PING answered again would
    // show here.
    EXPECT_THAT(t.Sent(), IsEmpty()) << "no second PONG";
    const std::vector<std::string> shown = t.Shown("");
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "first");
    EXPECT_EQ(shown.back(), "last");
    std::string bobs;
    // The long message may wrap over several display lines, so its x's are counted; neither notice
    // holds an x.
    for (std::size_t i = 1; i + 1 < shown.size(); ++i)
        bobs += shown[i];
    EXPECT_EQ(std::count(bobs.begin(), bobs.end(), 'x'), 400) << "the long line kept whole";
}

TEST_F(HeldInputTest, AConnectionClosedDuringTheShellEndsAfterTheKeptLines) {
    t.driver.AddLine(":srv NOTICE me :before the close");
    t.driver.CloseByPeer();
    irc::HeldInput.Begin(false);
    EXPECT_FALSE(irc::HeldInput.ReadArrived());
    EXPECT_EQ(t.desktop.ended, 0);
    ReceiveAll();
    // ReceiveAll stops once no data waits; this further step lets the close itself be handled.
    irc::ReceiveStep();
    EXPECT_THAT(t.Shown(""),
                ElementsAre("before the close", "-- The server closed the connection"));
    EXPECT_EQ(t.desktop.ended, 1);
}

TEST_F(HeldInputTest, TheRestOfALineBegunBeforeTheShellIsNotTakenForAPing) {
    t.driver.AddLinePart(":srv NOTICE me :");
    irc::ReceiveStep();
    ASSERT_TRUE(irc::ReceiveLineUnfinished());
    t.driver.AddLinePart("PING is a word");
    t.driver.EndLine();
    t.driver.AddLine("PING :real");
    // True says the next bytes belong to a line already begun; otherwise "PING is a word" would
    // look like a command.
    irc::HeldInput.Begin(irc::ReceiveLineUnfinished());
    irc::HeldInput.ReadArrived();
    EXPECT_THAT(t.Sent(), ElementsAre("PONG :real"));
    ReceiveAll();
    EXPECT_THAT(t.Sent(), IsEmpty());
}

} // namespace
