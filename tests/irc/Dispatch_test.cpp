// The receive step and the command table, read through a recording desktop: what text went to
// which window name, which windows were opened and closed, and what the client sent back.
#include "DispatchTranscript.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using irctest::DispatchTranscript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

std::string Pad(std::string s, std::size_t w) {
    s.resize(std::max(s.size(), w), ' ');
    return s;
}

// New lines of a window between two points of a conversation.
Lines After(const Lines& before, const Lines& now) {
    return Lines(now.begin() + static_cast<long>(std::min(before.size(), now.size())), now.end());
}

struct RowCase {
    std::string name;
    Lines setup;     // lines received first
    std::string raw; // the line under test
    std::string window;
    Lines shown; // what the line adds to that window
    Lines sent;  // what the client answers
};

// Each row of the command table and the numeric rows, with the exact texts.
TEST(DispatchRows, ShowAndSendExactly) {
    const Lines joined = {":me!u@h JOIN #chat"};
    // clang-format off
    const std::vector<RowCase> cases = {
        {"channel message", joined, ":bob!b@h PRIVMSG #chat :hello there", "#chat", {"(bob) hello there"}, {}},
        {"message to a channel without window", {}, ":bob!b@h PRIVMSG #none :hi", "", {"(bob) hi"}, {}},
        {"channel notice", joined, ":bob!b@h NOTICE #chat :note", "#chat", {"(bob) note"}, {}},
        {"command in any case", joined, ":bob!b@h pRiVmSg #CHAT :x", "#chat", {"(bob) x"}, {}},
        {"message without text", joined, ":bob!b@h PRIVMSG #chat", "#chat", {"(bob) "}, {}},
        {"join", joined, ":bob!b@h JOIN #chat", "#chat", {"-- bob has joined #chat"}, {}},
        {"join, colon form", joined, ":bob!b@h JOIN :#Chat", "#chat", {"-- bob has joined #chat"}, {}},
        {"part", joined, ":bob!b@h PART #chat", "#chat", {"-- bob has left #chat"}, {}},
        {"part, colon form", joined, ":bob!b@h PART :#chat", "#chat", {"-- bob has left #chat"}, {}},
        {"kick", joined, ":op!o@h KICK #chat Bob :bye", "#chat", {"-- op has kicked Bob out of #chat"}, {}},
        {"invite of another", {}, ":op!o@h INVITE bob #chat", "", {"-- op has invited bob to #chat"}, {}},
        {"invite of me", {}, ":op!o@h INVITE Me #Secret", "", {"-- op has invited me to #Secret"}, {"JOIN #Secret"}},
        {"invite of me, colon form", {}, ":op!o@h INVITE me :#Secret", "", {"-- op has invited me to #Secret"}, {"JOIN #Secret"}},
        {"invite to a channel list", {}, ":op!o@h INVITE me #a,#b", "", {"-- op has invited me to #a,#b"}, {}},
        {"invite to leave everything", {}, ":op!o@h INVITE me :0", "", {"-- op has invited me to 0"}, {}},
        {"mode", joined, ":op!o@h MODE #chat +o  bob", "#chat", {"-- op has changed settings to +o  bob"}, {}},
        {"nick", {}, ":bob!b@h NICK Bobby", "", {"-- bob has changed nicknames to Bobby"}, {}},
        {"nick, colon form", {}, ":bob!b@h NICK :Bobby", "", {"-- bob has changed nicknames to Bobby"}, {}},
        {"topic", joined, ":op!o@h TOPIC #chat :new topic", "#chat", {"-- op has changed the topic to \"new topic\""}, {}},
        {"quit with reason", {}, ":bob!b@h QUIT :Gone away", "", {"-- bob has quit IRC:Gone away"}, {}},
        {"quit without reason", {}, ":bob!b@h QUIT", "", {"-- bob has quit IRC"}, {}},
        {"ping with colon", {}, "PING :irc.example.net", "", {"-- PING PONG --"}, {"PONG :irc.example.net"}},
        {"ping without colon", {}, "PING Token", "", {"-- PING PONG --"}, {"PONG Token"}},
        {"numeric from a server", {}, ":irc.example.net 001 me :Welcome to IRC", "", {"001 me :Welcome to IRC"}, {}},
        {"numeric from a nick", {}, ":bob!b@h 999 me :odd", "", {"(bob)999 me :odd"}, {}},
        {"not quite a number", {}, ":bob!b@h 3x2 me :odd", "", {"(bob)3x2 me :odd"}, {}},
        {"list end without a listing window", {}, ":srv 323 me :End of LIST", "", {"323 me :End of LIST"}, {}},
        {"unknown word", {}, ":bob!b@h WALLOPS :x y", "", {"(bob) WALLOPS :x y"}, {}},
        {"unknown word to a window", joined, ":bob!b@h WHATEVER #chat z", "#chat", {"(bob) WHATEVER #chat z"}, {}},
        {"empty command", {}, ":lonely.server", "", {""}, {}},
    };
    // clang-format on
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchTranscript t;
        for (const std::string& line : c.setup)
            t.Receive(line);
        t.Sent();
        const Lines before = t.Shown(c.window);
        t.Receive(c.raw);
        const Lines shown = After(before, t.Shown(c.window));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(t.Sent(), c.sent);
    }
}

TEST(DispatchRows, ListEndGoesToTheListingWindow) {
    DispatchTranscript t;
    t.Receive(":srv 321 me Channel :Users  Name");
    t.Receive(":srv 323 me :End of LIST");
    EXPECT_EQ(t.Shown("$list").back(), "323 me :End of LIST");
}

TEST(Dispatch, OwnJoinOpensTheChannelWindowAndAsksForTheTopic) {
    DispatchTranscript t;
    t.Receive(":Me!u@h JOIN :#Chat");
    ASSERT_NE(t.Window("#chat"), nullptr);
    EXPECT_EQ(t.Title("#chat"), "#chat");
    EXPECT_THAT(t.Sent(), ElementsAre("TOPIC #chat"));
    EXPECT_THAT(t.Shown("#chat"), ElementsAre("-- Me has joined #chat"));
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, OwnPartClosesTheWindowWithoutANotice) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":me!u@h PART :#chat");
    EXPECT_EQ(t.Window("#chat"), nullptr);
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, KickOfTheUserClosesTheChannelWindow) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":op!o@h KICK #chat me :out");
    EXPECT_EQ(t.Window("#chat"), nullptr);
    // The notice went into the channel window before it closed, not to the session window.
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, PrivateMessagesOpenOneQueryWindowPerNick) {
    DispatchTranscript t;
    t.Receive(":Bob!b@h PRIVMSG me :hi there");
    ASSERT_NE(t.Window("bob"), nullptr);
    EXPECT_EQ(t.Title("bob"), "Query session from Bob");
    t.Receive(":bob!b@h PRIVMSG ME :second");
    t.Receive(":Bob!b@h NOTICE me :a notice");
    EXPECT_EQ(t.WindowCount("bob"), 1);
    EXPECT_THAT(t.Shown("bob"), ElementsAre("(Bob) hi there", "(bob) second", "(Bob) a notice"));
    EXPECT_EQ(t.speaker.beeps, 3);
    EXPECT_EQ(t.speaker.lastHertz, 1000);
    EXPECT_EQ(t.speaker.lastMs, 5);
}

TEST(Dispatch, ANoticeToTheUserOpensAQueryToo) {
    DispatchTranscript t;
    t.Receive(":carol!c@h NOTICE me :psst");
    EXPECT_THAT(t.Shown("carol"), ElementsAre("(carol) psst"));
}

TEST(Dispatch, AServerNoticeToTheUserStaysInTheSessionWindowWithoutABeep) {
    DispatchTranscript t;
    t.Receive(":irc.example.net NOTICE me :*** Looking up your host");
    EXPECT_THAT(t.Shown(""), ElementsAre("*** Looking up your host"));
    EXPECT_EQ(t.speaker.beeps, 0);
    EXPECT_EQ(t.WindowCount(""), 1);
}

TEST(Dispatch, EveryMessageWithATargetBeeps) {
    DispatchTranscript t;
    t.Receive(":bob!b@h PRIVMSG #nowindow :one");
    t.Receive(":bob!b@h NOTICE #nowindow :two");
    t.Receive(":bob!b@h JOIN #nowindow");
    EXPECT_EQ(t.speaker.beeps, 2);
}

TEST(Dispatch, TopicChangesAndRepliesSetTheTitle) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 332 me #Chat :Welcome all");
    EXPECT_EQ(t.Title("#chat"), "#Chat - Welcome all");
    EXPECT_THAT(t.Shown("#chat"), ElementsAre("-- me has joined #chat")); // 332 shows nothing
    EXPECT_THAT(t.Shown(""), IsEmpty());
    t.Receive(":srv 332 me #chat :");
    EXPECT_EQ(t.Title("#chat"), "#chat");
    t.Receive(":op!o@h TOPIC #chat :fresh");
    EXPECT_EQ(t.Title("#chat"), "#chat - fresh");
    t.Receive(":op!o@h TOPIC #chat :");
    EXPECT_EQ(t.Title("#chat"), "#chat");
    EXPECT_EQ(t.Shown("#chat").back(), "-- op has changed the topic to \"\"");
}

TEST(Dispatch, ChannelListingInColumns) {
    DispatchTranscript t;
    t.Receive(":srv 321 me Channel :Users  Name");
    ASSERT_EQ(t.WindowCount("$list"), 1);
    EXPECT_EQ(t.Title("$list"), "Listing window");
    t.Receive(":srv 322 me #chat 12 :About chatting");
    t.Receive(":srv 322 me #averyveryverylongname 7 :Long");
    t.Receive(":srv 322 me #quiet 1");
    const std::string header = Pad(":Users", 20) + Pad("", 8);
    EXPECT_THAT(t.Shown("$list"),
                ElementsAre(header, Pad("#chat", 20) + Pad("12", 8) + "About chatting",
                            "#averyveryverylongname" + Pad("7", 8) + "Long",
                            Pad("#quiet", 20) + Pad("1", 8)));

    // A second listing replaces the window with a fresh one.
    t.Receive(":srv 321 me Channel :Users  Name");
    EXPECT_EQ(t.WindowCount("$list"), 1);
    EXPECT_THAT(t.Shown("$list"), ElementsAre(header));
}

TEST(Dispatch, AListEntryReopensAClosedListingWindow) {
    DispatchTranscript t;
    t.Receive(":srv 322 me #chat 12 :About");
    ASSERT_EQ(t.WindowCount("$list"), 1);
    EXPECT_THAT(t.Shown("$list"), ElementsAre(Pad("#chat", 20) + Pad("12", 8) + "About"));
    t.Receive(":srv 322 me #more 3 :x");
    EXPECT_EQ(t.WindowCount("$list"), 1);
}

TEST(Dispatch, ALongTopicReplyDoesNotLeakIntoTheNextLine) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 332 me #chat :" + std::string(400, 't'));
    EXPECT_THAT(t.Shown(""), IsEmpty());
    EXPECT_FALSE(t.driver.HasUnreadLines());
}

TEST(Dispatch, TheConnectionGoneIsShownAndReportedOnceEverythingIsRead) {
    DispatchTranscript t;
    t.driver.AddLine(":bob!b@h PRIVMSG #x :last words");
    t.driver.CloseByPeer();
    irc::ReceiveStep();
    EXPECT_THAT(t.Shown(""), ElementsAre("(bob) last words"));
    EXPECT_TRUE(irc::ReceiveDataWaiting());
    EXPECT_EQ(t.desktop.ended, 0);
    irc::ReceiveStep();
    EXPECT_FALSE(irc::ReceiveDataWaiting());
    EXPECT_THAT(t.Shown(""),
                ElementsAre("(bob) last words", "-- The server closed the connection"));
    EXPECT_EQ(t.desktop.ended, 1);
    irc::ReceiveStep();
    EXPECT_EQ(t.desktop.ended, 1);
}

TEST(Dispatch, DataWaitingFollowsTheDriver) {
    DispatchTranscript t;
    irc::ReceiveStep();
    EXPECT_FALSE(irc::ReceiveDataWaiting());
    EXPECT_EQ(t.driver.ReadCalls(), 0);
    t.driver.AddLine("PING :a");
    t.driver.AddLine("PING :b");
    irc::ReceiveStep();
    EXPECT_TRUE(irc::ReceiveDataWaiting());
    EXPECT_THAT(t.Sent(), ElementsAre("PONG :a")); // one line per step
    irc::ReceiveStep();
    EXPECT_THAT(t.Sent(), ElementsAre("PONG :b"));
}

TEST(Dispatch, DebugModeShowsEveryLineRawFirst) {
    DispatchTranscript t;
    irc::DebugMode = true;
    t.Receive(":bob!b@h PRIVMSG #none :hi");
    EXPECT_THAT(t.Shown(""), ElementsAre(":bob!b@h PRIVMSG #none :hi", "(bob) hi"));
}

} // namespace
