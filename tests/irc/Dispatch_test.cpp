#include "irc/ClientConfig.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "support/SessionTranscript.h"
#include "tv/Commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using support::SessionTranscript;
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
        SessionTranscript t;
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
    SessionTranscript t;
    t.Receive(":srv 321 me Channel :Users  Name");
    t.Receive(":srv 323 me :End of LIST");
    EXPECT_EQ(t.Shown("$list").back(), "323 me :End of LIST");
}

TEST(Dispatch, OwnJoinOpensTheChannelWindowAndAsksForTheTopic) {
    SessionTranscript t;
    t.Receive(":Me!u@h JOIN :#Chat");
    ASSERT_NE(t.Window("#chat"), nullptr);
    EXPECT_EQ(t.Title("#chat"), "#chat");
    EXPECT_THAT(t.Sent(), ElementsAre("TOPIC #chat"));
    EXPECT_THAT(t.Shown("#chat"), ElementsAre("-- Me has joined #chat"));
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, OwnPartClosesTheWindowWithoutANotice) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":me!u@h PART :#chat");
    EXPECT_EQ(t.Window("#chat"), nullptr);
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, KickOfTheUserClosesTheChannelWindow) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":op!o@h KICK #chat me :out");
    EXPECT_EQ(t.Window("#chat"), nullptr);
    // The notice went into the channel window before it closed, not to the session window.
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, PrivateMessagesOpenOneQueryWindowPerNick) {
    SessionTranscript t;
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
    SessionTranscript t;
    t.Receive(":carol!c@h NOTICE me :psst");
    EXPECT_THAT(t.Shown("carol"), ElementsAre("(carol) psst"));
}

TEST(Dispatch, AServerNoticeToTheUserStaysInTheSessionWindowWithoutABeep) {
    SessionTranscript t;
    t.Receive(":irc.example.net NOTICE me :*** Looking up your host");
    EXPECT_THAT(t.Shown(""), ElementsAre("*** Looking up your host"));
    EXPECT_EQ(t.speaker.beeps, 0);
    EXPECT_EQ(t.WindowCount(""), 1);
}

TEST(Dispatch, EveryMessageWithATargetBeeps) {
    SessionTranscript t;
    t.Receive(":bob!b@h PRIVMSG #nowindow :one");
    t.Receive(":bob!b@h NOTICE #nowindow :two");
    t.Receive(":bob!b@h JOIN #nowindow");
    EXPECT_EQ(t.speaker.beeps, 2);
}

TEST(Dispatch, TopicChangesAndRepliesSetTheTitle) {
    SessionTranscript t;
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
    SessionTranscript t;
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
    SessionTranscript t;
    t.Receive(":srv 322 me #chat 12 :About");
    ASSERT_EQ(t.WindowCount("$list"), 1);
    EXPECT_THAT(t.Shown("$list"), ElementsAre(Pad("#chat", 20) + Pad("12", 8) + "About"));
    t.Receive(":srv 322 me #more 3 :x");
    EXPECT_EQ(t.WindowCount("$list"), 1);
}

TEST(Dispatch, ALongChannelMessageIsShownCompletelyWithIndentedContinuations) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    std::string text;
    for (int i = 0; text.size() < 400; ++i)
        text += "word" + std::to_string(i) + " ";
    text.resize(400);
    text.back() = 'x';
    t.Receive(":bob!b@h PRIVMSG #chat :" + text);
    const Lines shown = After({"-- me has joined #chat"}, t.Shown("#chat"));
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[0].substr(0, 6), "(bob) ");
    std::string joined = shown[0].substr(6);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].substr(0, 6), "      ");
        joined += " " + shown[i].substr(6);
    }
    EXPECT_EQ(joined, text);
    // The rest of the long line was not taken for a line of its own.
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, ALongTopicReplyDoesNotLeakIntoTheNextLine) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 332 me #chat :" + std::string(400, 't'));
    EXPECT_THAT(t.Shown(""), IsEmpty());
    EXPECT_FALSE(t.driver.HasUnreadLines());
}

TEST(DispatchNames, ANamesReplyAddsEveryNameWithoutTheOperatorMark) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 353 me = #Chat :@op +voiced plain me");
    EXPECT_THAT(t.Names("#chat"), ElementsAre("+voiced", "me", "op", "plain"));
    EXPECT_THAT(t.Shown(""), ElementsAre("-- 353 me = #Chat :@op +voiced plain me"));
}

TEST(DispatchNames, RepliesForOtherChannelKindsAreOnlyShown) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 353 me * #chat :alice bob");
    t.Receive(":srv 353 me @ #chat :carol");
    EXPECT_THAT(t.Names("#chat"), ElementsAre("me"));
    EXPECT_THAT(t.Shown(""),
                ElementsAre("-- 353 me * #chat :alice bob", "-- 353 me @ #chat :carol"));
}

TEST(DispatchNames, A600CharacterReplyAddsAllItsNames) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    std::string list;
    std::vector<std::string> expected = {"me"};
    for (int i = 0; list.size() < 600; ++i) {
        const std::string name = "user" + std::to_string(1000 + i);
        list += (i % 3 == 0 ? "@" : "") + name + " ";
        expected.push_back(name);
    }
    list.pop_back();
    std::sort(expected.begin(), expected.end());
    t.Receive(":irc.example.net 353 me = #chat :" + list);
    EXPECT_EQ(t.Names("#chat"), expected);
    EXPECT_FALSE(t.driver.HasUnreadLines());
    // The session window shows the reply's first part as one notice; the rest of the reply
    // was not taken for a line of its own.
    const Lines shown = t.Shown("");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].rfind("-- 353 me = #chat :", 0), 0u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].substr(0, 3), "   ") << shown[i];
}

TEST(DispatchNames, PartsKicksQuitsAndNickChangesKeepTheListsInStep) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #a");
    t.Receive(":me!u@h JOIN #b");
    t.Receive(":srv 353 me = #a :alice bob carol");
    t.Receive(":srv 353 me = #b :alice bob");
    t.Receive(":bob!b@h PART #a");
    EXPECT_THAT(t.Names("#a"), ElementsAre("alice", "carol", "me"));
    t.Receive(":me!u@h KICK #a carol :bye");
    EXPECT_THAT(t.Names("#a"), ElementsAre("alice", "me"));
    t.Receive(":alice!a@h NICK :Alicia");
    EXPECT_THAT(t.Names("#a"), ElementsAre("Alicia", "me"));
    EXPECT_THAT(t.Names("#b"), ElementsAre("Alicia", "bob", "me"));
    t.Receive(":bob!b@h QUIT :gone");
    EXPECT_THAT(t.Names("#b"), ElementsAre("Alicia", "me"));
    t.Receive(":dave!d@h JOIN :#b");
    EXPECT_THAT(t.Names("#b"), ElementsAre("Alicia", "dave", "me"));
}

TEST(Dispatch, WithoutReconnectTheConnectionGoneEndsTheProgramOnceEverythingIsRead) {
    SessionTranscript t;
    irc::Config.reconnect = false;
    t.driver.AddLine(":bob!b@h PRIVMSG #x :last words");
    t.driver.CloseByPeer();
    irc::ReceiveStep();
    EXPECT_THAT(t.Shown(""), ElementsAre("(bob) last words"));
    EXPECT_TRUE(irc::ReceiveDataWaiting());
    tv::TEvent e;
    irc::ReceiveStep();
    EXPECT_FALSE(irc::ReceiveDataWaiting());
    EXPECT_THAT(t.Shown(""),
                ElementsAre("(bob) last words", "-- The server closed the connection"));
    tv::TProgram::application->GetEvent(e);
    EXPECT_EQ(e.what, tv::evCommand);
    EXPECT_EQ(e.message.command, tv::cmQuit);
}

TEST(Dispatch, DataWaitingFollowsTheDriver) {
    SessionTranscript t;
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
    SessionTranscript t;
    irc::DebugMode = true;
    t.Receive(":bob!b@h PRIVMSG #none :hi");
    EXPECT_THAT(t.Shown(""), ElementsAre(":bob!b@h PRIVMSG #none :hi", "(bob) hi"));
}

} // namespace

// A server that stops inside a line: each step returns at once with what has arrived, and the
// rest, once it comes, continues the same line rather than passing for a new one.
struct StalledCase {
    std::string name;
    std::vector<std::string> parts; // the line as it arrives, a step after each part
    std::string window;
    Lines shownBeforeEnd;
    Lines shownAtEnd;
    Lines names; // of #chat at the end
};

TEST(DispatchStalled, TheRestOfALineContinuesItInLaterSteps) {
    const std::string a(250, 'a');
    // clang-format off
    const std::vector<StalledCase> cases = {
        {"message", {":bob!b@h PRIVMSG #chat :first part", " second"}, "#chat",
         {"(bob) first part", "       second"}, {"(bob) first part", "       second"}, {"me"}},
        {"message cut inside a word", {":bob!b@h PRIVMSG #chat :hel", "lo", " there"}, "#chat",
         {"(bob) hel", "      lo", "       there"}, {"(bob) hel", "      lo", "       there"},
         {"me"}},
        {"names cut inside a name", {":srv 353 me = #chat :alice bo", "b carol"}, "",
         {"-- 353 me = #chat :alice bo"}, {"-- 353 me = #chat :alice bo"},
         {"alice", "bob", "carol", "me"}},
        {"names cut after a blank", {":srv 353 me = #chat :@alice ", "bob"}, "",
         {"-- 353 me = #chat :@alice "}, {"-- 353 me = #chat :@alice "}, {"alice", "bob", "me"}},
        {"dropped rest of a join", {":bob!b@h JOIN #chat " + a, "still the join"}, "#chat",
         {"-- bob has joined #chat"}, {"-- bob has joined #chat"}, {"bob", "me"}},
    };
    // clang-format on
    for (const StalledCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionTranscript t;
        t.Receive(":me!u@h JOIN #chat");
        t.Sent();
        const Lines start = t.Shown(c.window);
        for (const std::string& part : c.parts) {
            t.driver.AddLinePart(part);
            irc::ReceiveStep();
        }
        // Nothing more has come: further steps read nothing and wait for nothing.
        const int reads = t.driver.ReadCalls();
        irc::ReceiveStep();
        EXPECT_EQ(t.driver.ReadCalls(), reads);
        EXPECT_EQ(After(start, t.Shown(c.window)), c.shownBeforeEnd);
        t.driver.EndLine();
        irc::ReceiveStep();
        EXPECT_EQ(After(start, t.Shown(c.window)), c.shownAtEnd);
        EXPECT_EQ(t.Names("#chat"), c.names);
        // The line after is a line of its own again.
        t.Receive("PING :next");
        EXPECT_THAT(t.Sent(), ElementsAre("PONG :next"));
    }
}
