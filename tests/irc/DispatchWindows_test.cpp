// The receive step through the real session windows: long lines wrapped at the windows' width,
// the names lists, and lines whose rest arrives in later steps.
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "support/SessionTranscript.h"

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

// New lines of a window between two points of a conversation.
Lines After(const Lines& before, const Lines& now) {
    return Lines(now.begin() + static_cast<long>(std::min(before.size(), now.size())), now.end());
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
