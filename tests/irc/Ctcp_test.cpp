// CTCP messages: actions shown as such, requests answered at a bounded rate, replies shown, and
// never a \x01 on the screen.
#include "DispatchTranscript.h"
#include "irc/CtcpReplies.h"
#include "support/FakeClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using irctest::DispatchTranscript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

class CtcpTest : public ::testing::Test {
protected:
    void SetUp() override { irc::ResetCtcpReplies(); }
    void TearDown() override { irc::ResetCtcpReplies(); }
    // Two seconds and a little on the clock's tick scale.
    void WaitTwoSeconds() { clock.ticks += 37; }

    support::FakeClock clock;
    DispatchTranscript t;
};

TEST_F(CtcpTest, AnActionShowsAsTheSenderDoingIt) {
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":bob!b@h PRIVMSG #chat :\x01"
              "ACTION waves at all\x01");
    t.Receive(":bob!b@h PRIVMSG #chat :\x01"
              "ACTION\x01");
    EXPECT_THAT(t.Shown("#chat"),
                ElementsAre("-- me has joined #chat", "* bob waves at all", "* bob "));
    // One to us opens the query window as a message does.
    t.Receive(":carol!c@h PRIVMSG me :\x01"
              "ACTION smiles");
    EXPECT_THAT(t.Shown("carol"), ElementsAre("* carol smiles"));
}

TEST_F(CtcpTest, ALongActionLosesItsMarksInEveryPiece) {
    t.Receive(":me!u@h JOIN #chat");
    const std::string text(300, 'w');
    t.Receive(":bob!b@h PRIVMSG #chat :\x01"
              "ACTION " +
              text + "\x01");
    std::string joined;
    for (const std::string& line : t.Shown("#chat"))
        joined += line;
    EXPECT_EQ(joined.find('\x01'), std::string::npos);
    EXPECT_NE(joined.find("* bob www"), std::string::npos);
}

TEST_F(CtcpTest, KnownRequestsAreAnsweredAndShown) {
    clock.now = {9, 5, 7, 0};
    struct Case {
        std::string request;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"VERSION", "NOTICE bob :\x01VERSION zirc " ZIRC_TEST_VERSION "\x01"},
        {"PING 12345 678", "NOTICE bob :\x01PING 12345 678\x01"},
        {"TIME", "NOTICE bob :\x01TIME 09:05:07\x01"},
        {"CLIENTINFO", "NOTICE bob :\x01"
                       "CLIENTINFO ACTION CLIENTINFO PING SOURCE TIME VERSION\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        t.Receive(":bob!b@h PRIVMSG me :\x01" + c.request + "\x01");
        EXPECT_THAT(t.Sent(), ElementsAre(c.answer));
        WaitTwoSeconds();
    }
    EXPECT_EQ(t.Shown("").back(), "-- bob asked for CTCP CLIENTINFO");
    // A request opens no query window.
    EXPECT_EQ(t.Window("bob"), nullptr);
}

TEST_F(CtcpTest, AFloodGetsOneAnswerEveryTwoSeconds) {
    for (int i = 0; i < 5; ++i)
        t.Receive(":bob!b@h PRIVMSG me :\x01VERSION\x01");
    EXPECT_EQ(t.Sent().size(), 1u);
    t.Receive(":carol!c@h PRIVMSG #chat :\x01PING 1\x01");
    EXPECT_THAT(t.Sent(), IsEmpty());
    WaitTwoSeconds();
    t.Receive(":carol!c@h PRIVMSG #chat :\x01PING 2\x01");
    EXPECT_THAT(t.Sent(), ElementsAre("NOTICE carol :\x01PING 2\x01"));
}

TEST_F(CtcpTest, UnknownRequestsAreOnlyShown) {
    t.Receive(":bob!b@h PRIVMSG me :\x01"
              "FINGER\x01");
    t.Receive(":bob!b@h PRIVMSG me :\x01"
              "DCC SEND x 1 2 3\x01");
    EXPECT_THAT(t.Sent(), IsEmpty());
    EXPECT_THAT(t.Shown(""),
                ElementsAre("-- bob asked for CTCP FINGER", "-- bob asked for CTCP DCC"));
}

TEST_F(CtcpTest, AnEchoThatCouldEndTheQuoteIsNotSent) {
    t.Receive(":bob!b@h PRIVMSG me :\x01PING a\x01"
              "b\x01");
    EXPECT_THAT(t.Sent(), ElementsAre("NOTICE bob :\x01PING a\x01"));
}

TEST_F(CtcpTest, RepliesAreShownWithoutMarks) {
    t.Receive(":bob!b@h NOTICE me :\x01VERSION SomeClient 2.1\x01");
    t.Receive(":bob!b@h NOTICE me :\x01PING 12345\x01");
    EXPECT_THAT(t.Shown(""), ElementsAre("-- CTCP VERSION reply from bob: SomeClient 2.1",
                                         "-- CTCP PING reply from bob: 12345"));
    EXPECT_EQ(t.Window("bob"), nullptr);
    EXPECT_THAT(t.Sent(), IsEmpty());
}

} // namespace
