// Our nick as the server knows it: the welcome names it, our NICK changes it, and a nick the
// login asked for that is taken is tried again with another.
#include "DispatchTranscript.h"
#include "irc/ClientConfig.h"
#include "irc/CurrentNick.h"
#include "irc/NickFallback.h"
#include "irc/SessionState.h"
#include "irc/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using irctest::DispatchTranscript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The later lines spell the nick in lowercase, so both the JOIN and the PRIVMSG are recognised as
// ours only if nicks compare without regard to case. The private message opens a window named
// after its sender, not after us.
TEST(OwnNick, TheWelcomeNamesUsAndOurJoinsOpenWindows) {
    DispatchTranscript t;
    t.Receive(":srv 001 Me_Renamed :Welcome to IRC");
    EXPECT_EQ(irc::CurrentNick(), "Me_Renamed");
    EXPECT_TRUE(irc::session().Registered);
    t.Receive(":me_renamed!u@h JOIN #chat");
    EXPECT_NE(t.Window("#chat"), nullptr);
    t.Receive(":bob!b@h PRIVMSG me_renamed :hi");
    EXPECT_THAT(t.Shown("bob"), ElementsAre("(bob) hi"));
}

// bob's change comes first to show that a NICK from another prefix leaves ours alone. The JOIN
// then uses the new nick: its window and the TOPIC request appear only if the change was really
// taken over.
TEST(OwnNick, OurNickChangeIsOursAndAnotherUsersIsNot) {
    DispatchTranscript t;
    t.Receive(":srv 001 me :Welcome");
    t.Receive(":bob!b@h NICK :me2");
    EXPECT_EQ(irc::CurrentNick(), "me");
    t.Receive(":ME!u@h NICK :alice");
    EXPECT_EQ(irc::CurrentNick(), "alice");
    t.Receive(":alice!u@h JOIN #new");
    EXPECT_NE(t.Window("#new"), nullptr);
    EXPECT_THAT(t.Sent(), ElementsAre("TOPIC #new"));
}

// Any of the three refusals moves on by one try, and just the wording shown differs. Tries are
// built from the configured nick: one underscore, two underscores, then the digits.
TEST(OwnNick, ATakenLoginNickIsTriedAgainUntilOneIsFree) {
    DispatchTranscript t;
    irc::NickName = "alice";
    t.Receive(":srv 433 * alice :Nickname is already in use");
    t.Receive(":srv 433 * alice_ :Nickname is already in use");
    t.Receive(":srv 437 * alice__ :Nick/channel is temporarily unavailable");
    t.Receive(":srv 432 * alice1 :Erroneous Nickname");
    EXPECT_THAT(t.Sent(), ElementsAre("NICK alice_", "NICK alice__", "NICK alice1", "NICK alice2"));
    EXPECT_THAT(t.Shown(""), ElementsAre("-- Nick alice is in use, trying alice_",
                                         "-- Nick alice_ is in use, trying alice__",
                                         "-- Nick alice__ is unavailable, trying alice1",
                                         "-- Nick alice1 is not allowed, trying alice2"));
    t.Receive(":srv 001 alice2 :Welcome");
    EXPECT_EQ(irc::CurrentNick(), "alice2");
    // After the welcome a refused nick only shows the reply.
    t.Receive(":srv 433 alice2 bob :Nickname is already in use");
    EXPECT_THAT(t.Sent(), IsEmpty());
    EXPECT_EQ(t.Shown("").back(), "-- Error: bob: Nickname is already in use");
}

TEST(OwnNick, WhenEveryTryIsSpentTheRefusalIsShown) {
    DispatchTranscript t;
    irc::NickName = "bob";
    // Every try goes out at once, not paced as a burst of typed lines would be.
    irc::Config.floodBurst = 100;
    // Two underscore forms and the digits 1 to 9 make 11 tries, so the twelfth refusal finds none
    // left. The nick named in the reply, x, plays no part in choosing the next one.
    for (int i = 0; i < 11; ++i)
        t.Receive(":srv 433 * x :Nickname is already in use");
    EXPECT_EQ(t.Sent().size(), 11u);
    t.Receive(":srv 433 * bob9 :Nickname is already in use");
    EXPECT_THAT(t.Sent(), IsEmpty());
    EXPECT_EQ(t.Shown("").back(), "-- Error: bob9: Nickname is already in use");
}

// Two refusals use up the alternates, and the third starts the derived nicks at their first form,
// jane_, as if no try had been spent.
TEST(OwnNick, TheConfiguredAlternatesAreTriedFirst) {
    DispatchTranscript t;
    irc::NickName = "jane";
    irc::Config.alternateNicks = {"jane_away", "janet"};
    for (int i = 0; i < 3; ++i)
        t.Receive(":srv 433 * x :Nickname is already in use");
    EXPECT_THAT(t.Sent(), ElementsAre("NICK jane_away", "NICK janet", "NICK jane_"));
}

// The base is shortened to make room for the suffix: for verylongnick with a limit of 9, eight
// letters are kept and the digit 1 follows, giving verylong1. A limit of 1 leaves no room for a
// letter and a digit, and try 11 lies past the digit 9; both give nullopt.
TEST(NickTry, TriesKeepWithinTheNickLength) {
    struct Case {
        std::string base;
        int tries;
        std::size_t nickLen;
        std::optional<std::string> nick;
    };
    const std::vector<Case> cases = {
        {"alice", 0, 9, "alice_"},        {"alice", 1, 9, "alice__"},
        {"alice", 2, 9, "alice1"},        {"alice", 10, 9, "alice9"},
        {"alice", 11, 9, std::nullopt},   {"verylongnick", 2, 9, "verylong1"},
        {"ninechars", 3, 9, "ninechar2"}, {"abc", 2, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " " + std::to_string(c.tries));
        const std::optional<base::String> got = irc::NickTry(c.base, c.tries, c.nickLen);
        EXPECT_EQ(got ? std::optional<std::string>(got->str()) : std::nullopt, c.nick);
    }
}

} // namespace
