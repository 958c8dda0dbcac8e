// What the server's 005 replies say and what changes by it.
#include "DispatchTranscript.h"
#include "irc/ServerFeatures.h"
#include "irc/SessionState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using irc::TServerFeatures;
using irctest::DispatchTranscript;
using ::testing::ElementsAre;

TEST(ServerFeatures, DefaultsAreThoseOfTheOriginalProtocol) {
    const TServerFeatures f{};
    EXPECT_TRUE(f.SameName("Bob[x]\\~", "bob{x}|^"));
    EXPECT_TRUE(f.IsChannel("#a"));
    EXPECT_TRUE(f.IsChannel("&local"));
    EXPECT_FALSE(f.IsChannel("!x"));
    EXPECT_EQ(f.MarkOfMode('o'), '@');
    EXPECT_EQ(f.MarkOfMode('v'), '+');
    // 0 stands for a mode that gives its holder no mark; a ban concerns the channel, not a member.
    EXPECT_EQ(f.MarkOfMode('b'), 0);
    EXPECT_EQ(f.WithoutMarks("@+bob"), "bob");
    EXPECT_EQ(f.NickLen(), 9u);
}

TEST(ServerFeatures, TokensChangeWhatTheyName) {
    TServerFeatures f;
    for (const char* token : {"PREFIX=(qov)~@+", "CHANTYPES=#!", "CASEMAPPING=ascii", "NICKLEN=30",
                              "CHANNELLEN=64", "NETWORK=ExampleNet", "UNKNOWN=1"})
        f.Take(token);
    EXPECT_EQ(f.MarkOfMode('q'), '~');
    // Rank follows the order in PREFIX, highest first: ~ is 0, @ is 1, + is 2. An unknown mark
    // gets 3, one past the last, so it sorts below the real ones.
    EXPECT_EQ(f.RankOfMark('~'), 0u);
    EXPECT_EQ(f.RankOfMark('+'), 2u);
    EXPECT_EQ(f.RankOfMark('x'), 3u);
    EXPECT_TRUE(f.IsChannel("!x"));
    // CHANTYPES replaces the default set instead of adding to it, so & no longer starts a channel
    // name.
    EXPECT_FALSE(f.IsChannel("&x"));
    EXPECT_FALSE(f.SameName("a[", "a{"));
    EXPECT_TRUE(f.SameName("AB", "ab"));
    EXPECT_EQ(f.NickLen(), 30u);
    EXPECT_EQ(f.ChannelLen(), 64u);
    EXPECT_EQ(f.Network().str(), "ExampleNet");
}

TEST(ServerFeatures, ValuesThatCannotBeRightAreNotTaken) {
    TServerFeatures f;
    // Two modes with one mark, a missing pair of parentheses, a value that is no number, and a
    // length of zero: after each the earlier value must still stand.
    for (const char* token : {"PREFIX=(ov)@", "PREFIX=ov@+", "NICKLEN=x", "NICKLEN=0"})
        f.Take(token);
    EXPECT_EQ(f.MarkOfMode('o'), '@');
    EXPECT_EQ(f.MarkOfMode('v'), '+');
    EXPECT_EQ(f.NickLen(), 9u);
    f.Take("CASEMAPPING=strict-rfc1459");
    EXPECT_TRUE(f.SameName("a[", "A{"));
    // The strict mapping folds the brackets but keeps ~ and ^ apart, unlike the default.
    EXPECT_FALSE(f.SameName("a~", "a^"));
}

TEST(ServerFeatures, ModeWordsFollowChanModes) {
    TServerFeatures f;
    EXPECT_TRUE(f.TakesArgument('b', false));
    EXPECT_TRUE(f.TakesArgument('k', false));
    // The second argument tells whether the mode is being set: a limit has a number when set and
    // none when removed. Getting this wrong would shift the arguments of the modes that follow in
    // the same line.
    EXPECT_TRUE(f.TakesArgument('l', true));
    EXPECT_FALSE(f.TakesArgument('l', false));
    EXPECT_FALSE(f.TakesArgument('m', true));
    EXPECT_TRUE(f.TakesArgument('o', false));
    // The four groups are lists, modes with an argument both ways, modes with one only when set,
    // and modes without. So f joins k, and j joins l.
    f.Take("CHANMODES=beI,kf,lj,mnt");
    EXPECT_TRUE(f.TakesArgument('f', false));
    EXPECT_TRUE(f.TakesArgument('j', true));
}

TEST(ServerFeatures, TheReplyIsReadShownAndNamesTheNetwork) {
    DispatchTranscript t;
    t.Receive(
        ":srv 005 me CHANTYPES=#& NETWORK=ExampleNet PREFIX=(ov)@+ :are supported by this server");
    EXPECT_EQ(t.Title(""), "IRC session - ExampleNet");
    // The window gets the tokens and the closing text, without our nick and the colon.
    EXPECT_THAT(
        t.Shown(""),
        ElementsAre("CHANTYPES=#& NETWORK=ExampleNet PREFIX=(ov)@+ are supported by this server"));
    EXPECT_EQ(irc::session().Features.Network().str(), "ExampleNet");
}

TEST(ServerFeatures, NamesCompareByTheCaseMapping) {
    DispatchTranscript t;
    // By the default mapping ME{1} is our own nick, so its JOIN opens a window. Once the server
    // says ascii, me{1} is somebody else, and that JOIN must open none.
    irc::NickName = "me[1]";
    t.Receive(":ME{1}!u@h JOIN #Chan[1]");
    ASSERT_NE(t.Window("#chan[1]"), nullptr);
    t.Receive(":srv 005 me[1] CASEMAPPING=ascii :are supported");
    t.Receive(":me{1}!u@h JOIN #other");
    EXPECT_EQ(t.Window("#other"), nullptr);
}

TEST(ServerFeatures, AnAmpersandChannelIsAChannel) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN &local");
    ASSERT_NE(t.Window("&local"), nullptr);
    t.Receive(":srv 353 me = &local :@me bob");
    // The JOIN lists us without a mark. The names reply then replaces that entry by the marked
    // one, so we are not listed twice.
    EXPECT_THAT(t.desktop.names, ElementsAre("add &local me", "remove &local me", "add &local @me",
                                             "add &local bob"));
}

} // namespace
