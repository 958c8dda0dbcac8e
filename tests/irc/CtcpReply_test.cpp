// Answers to CTCP requests: the exact NOTICE for each request we answer, nothing for others,
// and at most one answer every two seconds on the program's clock.
#include "DispatchTranscript.h"
#include "RouteFixture.h"
#include "irc/CtcpReply.h"
#include "support/FakeClock.h"

#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace irc;

// One tick of the fake clock is about 55 ms.
constexpr std::int32_t TwoSecondsOfTicks = 37;

// Each test gets a fresh object of this class, so ticks moved on in one test do not carry over to
// the next. The tests also use the driver and desktop that come with the base class.
class CtcpReplyTest : public irctest::RouteFixture {
protected:
    // Moves the clock on far enough that the next request may be answered.
    void Later() { clock.ticks += TwoSecondsOfTicks; }

    // As a member it is built after the base class and destroyed before it, so it is in place
    // while a test body runs.
    support::FakeClock clock;
};

TEST_F(CtcpReplyTest, EachRequestWeKnowGetsItsNotice) {
    struct Case {
        std::string request, reply;
    };
    // The literals before CLIENTINFO are split because a \x escape takes in every hex digit that
    // follows: "\x01C" would be read as one character. V, P, S and T are not hex digits, so those
    // words can follow directly.
    const std::vector<Case> cases = {
        {"VERSION", "NOTICE bob :\x01VERSION Zendrel IRC (zirc) " ZIRC_VERSION
                    ", a text-mode IRC client for Linux terminals\x01"},
        {"version", "NOTICE bob :\x01VERSION Zendrel IRC (zirc) " ZIRC_VERSION
                    ", a text-mode IRC client for Linux terminals\x01"},
        {"PING 1735581234 567", "NOTICE bob :\x01PING 1735581234 567\x01"},
        {"PING", "NOTICE bob :\x01PING\x01"},
        {"CLIENTINFO", "NOTICE bob :\x01"
                       "CLIENTINFO ACTION CLIENTINFO PING SOURCE TIME VERSION\x01"},
        {"SOURCE", "NOTICE bob :\x01SOURCE Zendrel IRC (zirc) " ZIRC_VERSION
                   ": the source comes with the program's package\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Without this step the second request would come back as Held, since all the cases run on
        // one clock that otherwise stands still.
        Later();
        EXPECT_EQ(CtcpReply("bob", "\x01" + c.request + "\x01"), TCtcpReply::Sent);
        EXPECT_THAT(driver.TakeWritten(), ElementsAre(c.reply));
    }
}

TEST_F(CtcpReplyTest, TimeIsTheLocalDateAndTime) {
    EXPECT_EQ(CtcpReply("bob", "\x01TIME\x01"), TCtcpReply::Sent);
    // Kept in a variable, as taking the lines also removes them and a second call would return
    // only what was written later.
    const auto sent = driver.TakeWritten();
    ASSERT_EQ(sent.size(), 1u);
    // Only the shape is checked, not the moment: weekday, month, two-digit day, time and year, as
    // in "Tue Nov 14 22:13:05 2023". regex_match has to cover the whole line, so the closing mark
    // must be its last character.
    EXPECT_TRUE(std::regex_match(
        sent[0], std::regex("NOTICE bob :\x01TIME [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} "
                            "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\x01")))
        << sent[0];
}

TEST_F(CtcpReplyTest, OtherRequestsAndPlainTextAreNotOursAndSendNothing) {
    for (const char* message : {"\x01"
                                "ACTION waves\x01",
                                "\x01"
                                "FINGER\x01",
                                "\x01\x01",
                                "\x01"
                                "DCC SEND x 1 2 3\x01",
                                "\x01VERSIONX\x01", "VERSION", "hello \x01VERSION\x01", ""}) {
        SCOPED_TRACE(message);
        // NotOurs differs from Held: the request word must match as a whole, so VERSIONX fails,
        // and the mark must be the first character, so "hello" before it fails too.
        EXPECT_EQ(CtcpReply("bob", message), TCtcpReply::NotOurs);
    }
    // With an empty sender there is no nick to address a NOTICE to.
    EXPECT_EQ(CtcpReply("", "\x01VERSION\x01"), TCtcpReply::NotOurs);
    EXPECT_THAT(driver.TakeWritten(), IsEmpty());
}

TEST_F(CtcpReplyTest, TheRequestEndsAtItsClosingMarkOrTheEndOfTheText) {
    EXPECT_EQ(CtcpReply("bob", "\x01PING 42"), TCtcpReply::Sent);
    Later();
    // Text after the closing mark is dropped, so the VERSION behind it gets no answer of its own.
    EXPECT_EQ(CtcpReply("bob", "\x01PING 43\x01 more \x01VERSION\x01"), TCtcpReply::Sent);
    EXPECT_THAT(driver.TakeWritten(),
                ElementsAre("NOTICE bob :\x01PING 42\x01", "NOTICE bob :\x01PING 43\x01"));
}

TEST_F(CtcpReplyTest, AtMostOneAnswerEveryTwoSecondsFromAnyone) {
    EXPECT_EQ(CtcpReply("bob", "\x01VERSION\x01"), TCtcpReply::Sent);
    EXPECT_EQ(CtcpReply("bob", "\x01PING 1\x01"), TCtcpReply::Held);
    EXPECT_EQ(CtcpReply("carol", "\x01TIME\x01"), TCtcpReply::Held);
    // 36 ticks after the answer dave is still held, and one tick later, at 37, he is answered. The
    // held requests in between therefore do not start the wait again, and they are dropped rather
    // than sent later.
    clock.ticks += TwoSecondsOfTicks - 1; // 1.98 s after the answer
    EXPECT_EQ(CtcpReply("dave", "\x01VERSION\x01"), TCtcpReply::Held);
    clock.ticks += 1;
    EXPECT_EQ(CtcpReply("dave", "\x01PING 2\x01"), TCtcpReply::Sent);
    EXPECT_EQ(CtcpReply("erin", "\x01PING 3\x01"), TCtcpReply::Held);
    EXPECT_THAT(driver.TakeWritten(), ElementsAre(::testing::StartsWith("NOTICE bob :\x01VERSION "),
                                                  "NOTICE dave :\x01PING 2\x01"));
}

TEST_F(CtcpReplyTest, ARequestNotAnsweredDoesNotDelayTheNext) {
    EXPECT_EQ(CtcpReply("bob", "\x01"
                               "FINGER\x01"),
              TCtcpReply::NotOurs);
    // The clock has not moved since FINGER, so only an answer that was really sent starts the
    // wait.
    EXPECT_EQ(CtcpReply("bob", "\x01PING 1\x01"), TCtcpReply::Sent);
}

TEST_F(CtcpReplyTest, ALongPingIsCutWithinTheLineAndKeepsItsClosingMark) {
    const std::string args(600, '9');
    EXPECT_EQ(CtcpReply("bob", "\x01PING " + args + "\x01"), TCtcpReply::Sent);
    const auto sent = driver.TakeWritten();
    ASSERT_EQ(sent.size(), 1u);
    // The line holds 510 bytes without its CR LF. "NOTICE bob :" takes 12, the opening mark with
    // "PING " 6 and the closing mark 1, which leaves room for 491 of the 600 nines.
    EXPECT_EQ(sent[0].size(), 510u);
    EXPECT_TRUE(sent[0].starts_with("NOTICE bob :\x01PING 999"));
    EXPECT_EQ(sent[0].back(), '\x01');
}

TEST_F(CtcpReplyTest, TheIntervalStartsAfreshForEachRun) {
    EXPECT_EQ(CtcpReply("bob", "\x01VERSION\x01"), TCtcpReply::Sent);
    ResetSettings();
    installDesktopPort(&desktop);
    // The clock stands where it was, so without the reset this second request would be Held.
    EXPECT_EQ(CtcpReply("bob", "\x01VERSION\x01"), TCtcpReply::Sent);
}

// Through the receive step: requests in private and channel messages are answered to the
// sender; a CTCP answer that comes to us as a NOTICE is never answered back.
TEST(CtcpThroughDispatch, RequestsInMessagesAreAnsweredRepliesInNoticesAreNot) {
    irctest::DispatchTranscript t;
    // After the transcript, whose clean start puts the system clock back.
    support::FakeClock clock;
    t.Receive(":me!u@h JOIN #chat");
    // Throws away the TOPIC request that our own join sends, so that the next check sees the
    // answer alone.
    t.Sent();
    t.Receive(":bob!b@h PRIVMSG me :\x01PING 77\x01");
    EXPECT_THAT(t.Sent(), ElementsAre("NOTICE bob :\x01PING 77\x01"));
    clock.ticks += TwoSecondsOfTicks;
    t.Receive(":carol!c@h PRIVMSG #chat :\x01PING 78\x01");
    EXPECT_THAT(t.Sent(), ElementsAre("NOTICE carol :\x01PING 78\x01"));
    t.Receive(":dave!d@h PRIVMSG #chat :\x01PING 79\x01");
    EXPECT_THAT(t.Sent(), IsEmpty()) << "within two seconds of the last answer";
    // The wait is over before these two lines, so the silence comes from what they are and not
    // from the two-second limit.
    clock.ticks += TwoSecondsOfTicks;
    t.Receive(":bob!b@h NOTICE me :\x01VERSION other client 2.0\x01");
    t.Receive(":bob!b@h PRIVMSG me :VERSION");
    EXPECT_THAT(t.Sent(), IsEmpty());
}

} // namespace
