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

// A message naming the user rings once and is highlighted on every line it takes; one that does
// not, or the user's own, does neither.
TEST(Dispatch, AMessageNamingTheUserRingsOnceAndIsHighlightedOnEachOfItsLines) {
    const std::string filler(70, 'x');
    struct Case {
        std::string line;
        bool highlighted;
        int beeps;
    };
    const Case cases[] = {
        {":bob!b@h PRIVMSG #chat :hey me, look", true, 1},
        {":bob!b@h PRIVMSG #chat :ME: look", true, 1},
        {":bob!b@h PRIVMSG #chat :meet the team", false, 0},
        {":bob!b@h PRIVMSG #chat :" + filler + " " + filler + " me", true, 1},
        {":bob!b@h PRIVMSG #chat :" + filler + " " + filler + " meet", false, 0},
        {":bob!b@h PRIVMSG #chat :\x02me\x02 in bold", true, 1},
        {":me!u@h PRIVMSG #chat :me talking of me", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SessionTranscript t;
        t.Receive(":me!u@h JOIN #chat");
        const int before = t.Window("#chat")->LineView->LineCount();
        t.Receive(c.line);
        const windows::TLineView& view = *t.Window("#chat")->LineView;
        ASSERT_GT(view.LineCount(), before);
        for (int row = before; row < view.LineCount(); ++row)
            EXPECT_EQ(view.KindAt(row) == windows::TLineKind::Mention, c.highlighted) << row;
        EXPECT_EQ(t.speaker.beeps, c.beeps);
    }
}

TEST(DispatchNames, ANamesReplyListsOpsThenVoicedThenTheRestWithTheirMarks) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 353 me = #Chat :plain +voiced @op Zed +Alf @@x me");
    EXPECT_THAT(t.Names("#chat"),
                ElementsAre("@op", "@x", "+Alf", "+voiced", "me", "plain", "Zed"));
    // The list is filled; the reply itself is not shown again.
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(DispatchNames, EveryKindOfChannelFillsItsList) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 353 me * #chat :alice bob");
    t.Receive(":srv 353 me @ #chat :carol");
    EXPECT_THAT(t.Names("#chat"), ElementsAre("alice", "bob", "carol", "me"));
}

TEST(DispatchNames, MultiPrefixShowsTheHighestMarkAndModesMoveIt) {
    SessionTranscript t;
    t.Receive(":srv 005 me PREFIX=(qaohv)~&@%+ :are supported by this server");
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 353 me = #chat :@+bob %carol +dave me");
    EXPECT_THAT(t.Names("#chat"), ElementsAre("@bob", "%carol", "+dave", "me"));
    t.Receive(":op!o@h MODE #chat -o+q bob :carol");
    EXPECT_THAT(t.Names("#chat"), ElementsAre("~carol", "+bob", "+dave", "me"));
    // A list mode's word is not taken for a nick, and a key's only when it is set.
    t.Receive(":op!o@h MODE #chat +bkv *!*@spam secret dave");
    t.Receive(":op!o@h MODE #chat -kv secret bob");
    EXPECT_THAT(t.Names("#chat"), ElementsAre("~carol", "+dave", "bob", "me"));
}

TEST(DispatchNames, MarkedNamesLeaveOnPartKickQuitAndChangeNick) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 353 me = #chat :@op +dave +erin +Frank[ me");
    t.Receive(":dave!d@h QUIT :bye");
    t.Receive(":OP!o@h PART #chat");
    t.Receive(":me!u@h KICK #chat erin");
    // By the server's case mapping, "frank{" is the same nick as "Frank[".
    t.Receive(":frank{!f@h NICK :Fred");
    EXPECT_THAT(t.Names("#chat"), ElementsAre("+Fred", "me"));
}

TEST(DispatchNames, A600CharacterReplyAddsAllItsNames) {
    SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    std::string list;
    std::vector<std::string> expected = {"me"};
    for (int i = 0; list.size() < 600; ++i) {
        const std::string name = "user" + std::to_string(1000 + i);
        const std::string entry = (i % 3 == 0 ? "@" : "") + name;
        list += entry + " ";
        expected.push_back(entry);
    }
    list.pop_back();
    // Ops first, each group in name order (the names come in that order already).
    std::stable_partition(expected.begin(), expected.end(),
                          [](const std::string& n) { return n.starts_with('@'); });
    t.Receive(":irc.example.net 353 me = #chat :" + list);
    EXPECT_EQ(t.Names("#chat"), expected);
    EXPECT_FALSE(t.driver.HasUnreadLines());
    // The rest of the reply was not taken for a line of its own.
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(DispatchNames, ALongReplyForAChannelWeAreNotInIsShownWhole) {
    SessionTranscript t;
    std::string list;
    for (int i = 0; list.size() < 400; ++i)
        list += "user" + std::to_string(1000 + i) + " ";
    list.pop_back();
    t.Receive(":irc.example.net 353 me = #other :" + list);
    const Lines shown = t.Shown("");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].rfind("-- Names on #other: user1000 ", 0), 0u);
    std::string joined = shown[0].substr(20);
    for (std::size_t i = 1; i < shown.size(); ++i)
        joined += " " + shown[i].substr(20);
    EXPECT_EQ(joined, list);
    EXPECT_FALSE(t.driver.HasUnreadLines());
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
    const Lines none;
    // clang-format off
    const std::vector<StalledCase> cases = {
        {"message", {":bob!b@h PRIVMSG #chat :first part", " second"}, "#chat",
         {"(bob) first part", "       second"}, {"(bob) first part", "       second"}, {"me"}},
        {"message cut inside a word", {":bob!b@h PRIVMSG #chat :hel", "lo", " there"}, "#chat",
         {"(bob) hel", "      lo", "       there"}, {"(bob) hel", "      lo", "       there"},
         {"me"}},
        {"names cut inside a name", {":srv 353 me = #chat :alice bo", "b carol"}, "", none,
         none, {"alice", "bob", "carol", "me"}},
        {"names cut after a blank", {":srv 353 me = #chat :@alice ", "bob"}, "", none, none,
         {"@alice", "bob", "me"}},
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
