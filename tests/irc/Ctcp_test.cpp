// CTCP messages as they are shown: actions as such, who asked for what, replies, and never a
// \x01 on the screen.
#include "DispatchTranscript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using irctest::DispatchTranscript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CtcpTest : public ::testing::Test {
protected:
    // Built anew for each test, so windows, beeps and sent lines start from nothing every time.
    DispatchTranscript t;
};

TEST_F(CtcpTest, AnActionShowsAsTheSenderDoingIt) {
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":bob!b@h PRIVMSG #chat :\x01"
              "ACTION waves at all\x01");
    t.Receive(":bob!b@h PRIVMSG #chat :\x01"
              "ACTION\x01");
    EXPECT_EQ(t.speaker.beeps, 2);
    // An action without text still gives a line, which ends in the blank after the nick.
    EXPECT_THAT(t.Shown("#chat"),
                ElementsAre("-- me has joined #chat", "* bob waves at all", "* bob "));
    // One to us opens the query window as a message does.
    t.Receive(":carol!c@h PRIVMSG me :\x01"
              "ACTION smiles");
    // This action came without a closing mark and is still shown whole.
    EXPECT_THAT(t.Shown("carol"), ElementsAre("* carol smiles"));
}

TEST_F(CtcpTest, ALongActionLosesItsMarksInEveryPiece) {
    t.Receive(":me!u@h JOIN #chat");
    const std::string text(300, 'w');
    t.Receive(":bob!b@h PRIVMSG #chat :\x01"
              "ACTION " +
              text + "\x01");
    // The pieces are joined so that one search finds a mark left in any of them, be it the opening
    // one in the first piece or the closing one in the last.
    std::string joined;
    for (const std::string& line : t.Shown("#chat"))
        joined += line;
    EXPECT_EQ(joined.find('\x01'), std::string::npos);
    EXPECT_NE(joined.find("* bob www"), std::string::npos);
}

TEST_F(CtcpTest, RequestsShowWhoAskedAndOpenNoQueryWindow) {
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":bob!b@h PRIVMSG me :\x01VERSION\x01");
    t.Receive(":carol!c@h PRIVMSG #chat :\x01PING 1234\x01");
    // A request sent to us is reported in the session window, one sent to a channel in that
    // channel's window. Neither rings nor opens a query, unlike an action sent to us.
    EXPECT_THAT(t.Shown(""), ElementsAre("-- bob asked for CTCP VERSION"));
    EXPECT_EQ(t.Shown("#chat").back(), "-- carol asked for CTCP PING");
    EXPECT_EQ(t.Window("bob"), nullptr);
    EXPECT_EQ(t.speaker.beeps, 0);
}

TEST_F(CtcpTest, UnknownRequestsAreOnlyShown) {
    t.Receive(":bob!b@h PRIVMSG me :\x01"
              "FINGER\x01");
    t.Receive(":bob!b@h PRIVMSG me :\x01"
              "DCC SEND x 1 2 3\x01");
    EXPECT_THAT(t.Sent(), IsEmpty());
    // Only the first word names the request, so the arguments of DCC are not shown.
    EXPECT_THAT(t.Shown(""),
                ElementsAre("-- bob asked for CTCP FINGER", "-- bob asked for CTCP DCC"));
}

TEST_F(CtcpTest, RepliesAreShownWithoutMarks) {
    t.Receive(":bob!b@h NOTICE me :\x01VERSION SomeClient 2.1\x01");
    t.Receive(":bob!b@h NOTICE me :\x01PING 12345\x01");
    // The word after the mark names the reply and the rest follows the colon. A private NOTICE
    // would otherwise open a query window for bob.
    EXPECT_THAT(t.Shown(""), ElementsAre("-- CTCP VERSION reply from bob: SomeClient 2.1",
                                         "-- CTCP PING reply from bob: 12345"));
    EXPECT_EQ(t.Window("bob"), nullptr);
    // Answering a reply could make two clients answer each other without end.
    EXPECT_THAT(t.Sent(), IsEmpty());
}

} // namespace
