/*
 * Checks how a raw line becomes prefix, nick, command and target, how the text after the command
 * is divided into parameters, and how a line longer than one read is taken in pieces. The parsing
 * tests work on strings alone, while the reading tests queue lines in a fake driver and pull them
 * through ReadIrcLine. A long line leaves Complete false, and the caller must then empty some of
 * Text and call ContinueLine, or drop the remainder with SkipRestOfLine, before reading the next
 * line.
 */
#include "irc/IrcLine.h"
#include "irc/Settings.h"
#include "support/FakeTcpDriver.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace irc;

struct ParseCase {
    std::string raw;
    std::string prefix, nick, command, target, text;
};

// Command and target come out in lower case, while prefix, nick and text keep theirs. The nick is
// filled only when the prefix has a "!", so a server name gives none. Runs of blanks separate
// words, but a tab does not: "NoTiCe\tX" stays one command.
TEST(IrcLineParse, SplitsPrefixNickCommandAndTarget) {
    const std::vector<ParseCase> cases = {
        {":Bob!bob@host.example PRIVMSG #Chat :Hello there", "Bob!bob@host.example", "Bob",
         "privmsg", "#chat", "PRIVMSG #Chat :Hello there"},
        {"PING :irc.example.net", "", "", "ping", "irc.example.net", "PING :irc.example.net"},
        {":irc.example.net 001 me :Welcome", "irc.example.net", "", "001", "me", "001 me :Welcome"},
        // A lone parameter behind a colon names the same window as one without.
        {":bob!~bob@h JOIN :#Chat", "bob!~bob@h", "bob", "join", "#chat", "JOIN :#Chat"},
        {":bob!~bob@h JOIN #Chat", "bob!~bob@h", "bob", "join", "#chat", "JOIN #Chat"},
        {":bob!~bob@h NICK :Bobby", "bob!~bob@h", "bob", "nick", "bobby", "NICK :Bobby"},
        {":!odd@h NOTICE x :y", "!odd@h", "", "notice", "x", "NOTICE x :y"},
        {":prefix   MODE   #c  +o", "prefix", "", "mode", "#c", "MODE   #c  +o"},
        {":onlyprefix", "onlyprefix", "", "", "", ""},
        {"", "", "", "", "", ""},
        {":aVeryLongNickNameOfTwentyFive!u@h PRIVMSG #AChannelNameLongerThan20 :x",
         "aVeryLongNickNameOfTwentyFive!u@h", "aVeryLongNickNameOfTwentyFive", "privmsg",
         "#achannelnamelongerthan20", "PRIVMSG #AChannelNameLongerThan20 :x"},
        {"NoTiCe\tX y", "", "", "notice\tx", "y", "NoTiCe\tX y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        TIrcLine l;
        // Text is both input and output: the whole raw line goes in, and what follows the prefix
        // is left.
        l.Text = c.raw;
        ParseIrcLine(l);
        EXPECT_EQ(l.Prefix.str(), c.prefix);
        EXPECT_EQ(l.Nick.str(), c.nick);
        EXPECT_EQ(l.Command.str(), c.command);
        EXPECT_EQ(l.Target.str(), c.target);
        EXPECT_EQ(l.Text.str(), c.text);
    }
}

// The last case shows the limit of 15 parameters: a to n fill 14, and "o p q" stays together as
// the fifteenth although it has no colon.
struct ParamsCase {
    std::string text; // after the command
    std::vector<std::string> params;
    std::string from1; // the line from the second parameter on
};

// The protocol's rule: a parameter that begins with ":" is the last and keeps its blanks; one
// colon is dropped from it and from nothing else.
TEST(MessageParams, ReadsEachParameterByTheProtocolsRule) {
    // clang-format off
    const std::vector<ParamsCase> cases = {
        {"#interop +o :zircy", {"#interop", "+o", "zircy"}, "+o zircy"},
        {"#zops :+m", {"#zops", "+m"}, "+m"},
        {"#c +o  bob", {"#c", "+o", "bob"}, "+o  bob"},
        {"#chat :hello :there  you", {"#chat", "hello :there  you"}, "hello :there  you"},
        {"#chat ::-)", {"#chat", ":-)"}, ":-)"},
        {"#chat :", {"#chat", ""}, ""},
        {"me", {"me"}, ""},
        {"", {}, ""},
        {"   ", {}, ""},
        {"a b c d e f g h i j k l m n o p q", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
         "k", "l", "m", "n", "o p q"}, "b c d e f g h i j k l m n o p q"},
    };
    // clang-format on
    for (const ParamsCase& c : cases) {
        SCOPED_TRACE(c.text);
        TMessageParams p;
        p.Parse(c.text);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < p.Count(); ++i)
            got.emplace_back(p[i]);
        EXPECT_EQ(got, c.params);
        EXPECT_EQ(p.From(1).str(), c.from1);
        // Reading one past the last parameter gives an empty string, so a handler may ask for a
        // parameter that was not sent.
        EXPECT_EQ(p[p.Count()], "");
    }
}

// Parsing a again replaces its text; b would change or dangle if its parameters still pointed into
// a.
TEST(MessageParams, ACopyKeepsItsOwnParameters) {
    TMessageParams a;
    a.Parse("#one :first text");
    TMessageParams b = a;
    a.Parse("#two :second");
    EXPECT_EQ(b[0], "#one");
    EXPECT_EQ(b[1], "first text");
}

// The clean state is a base class, so it is set up before the driver member and outlives it.
class IrcLineRead : public ::testing::Test, protected support::CleanProgramState {
protected:
    support::FakeTcpDriver driver;
};

TEST_F(IrcLineRead, ReadsOnALongLineUntilItsEnd) {
    const std::string body(400, 'x');
    driver.AddLine(":n!u@h PRIVMSG #c :" + body);
    driver.AddLine("PING :next");
    TIrcLine l;
    ReadIrcLine(l);
    EXPECT_FALSE(l.Complete);
    // 2184 ticks over 120 seconds is 18.2 ticks a second, the rate of the PC timer.
    EXPECT_EQ(driver.LastReadTicks(), 2184); // 120 seconds
    EXPECT_EQ(l.Command.str(), "privmsg");
    std::string all = l.Text.str();
    // ContinueLine appends in the room left in Text, so each piece is moved out first; with a full
    // Text there would be no room to read into.
    l.Text.clear();
    while (ContinueLine(l)) {
        all += l.Text.str();
        l.Text.clear();
    }
    EXPECT_TRUE(l.Complete);
    EXPECT_EQ(all, "PRIVMSG #c :" + body);

    ReadIrcLine(l);
    EXPECT_EQ(l.Command.str(), "ping");
}

// Of 300 bytes the first read takes 255. Erasing 10 makes room for 10 more, 265 in all. Erasing
// 200 leaves 55, and the last 35 bring Text to 90, which is 300 less the 210 erased.
TEST_F(IrcLineRead, ContinueLineReadsOnlyIntoTheRoomLeft) {
    driver.AddLine(std::string(300, 'a'));
    TIrcLine l;
    ReadIrcLine(l);
    ASSERT_EQ(l.Text.size(), 255u);
    l.Text.erase(0, 10);
    EXPECT_TRUE(ContinueLine(l));
    EXPECT_EQ(l.Text.size(), 255u);
    EXPECT_FALSE(l.Complete);
    l.Text.erase(0, 200);
    EXPECT_TRUE(ContinueLine(l));
    EXPECT_TRUE(l.Complete);
    EXPECT_EQ(l.Text.size(), 300u - 210u);
    l.Text.clear();
    // The call that finishes the line still returns true because it added text; only the next one
    // returns false.
    EXPECT_FALSE(ContinueLine(l));
}

TEST_F(IrcLineRead, SkipRestOfLineDropsOnlyTheCurrentLine) {
    // After the first 255 bytes 345 remain, more than another single read takes, so the skip has
    // to go on until the line's end.
    driver.AddLine(std::string(600, 'z'));
    driver.AddLine("PING :after");
    TIrcLine l;
    ReadIrcLine(l);
    SkipRestOfLine(l);
    EXPECT_TRUE(l.Complete);
    ReadIrcLine(l);
    EXPECT_EQ(l.Text.str(), "PING :after");
}

// Nothing is queued, so the read gets no text; fields left from an earlier line must still be
// emptied, or they would pass for a new message.
TEST_F(IrcLineRead, AnEmptyReadParsesToNothing) {
    TIrcLine l;
    l.Prefix = "stale";
    l.Nick = "stale";
    ReadIrcLine(l);
    EXPECT_TRUE(l.Text.empty());
    EXPECT_TRUE(l.Prefix.empty());
    EXPECT_TRUE(l.Nick.empty());
    EXPECT_TRUE(l.Command.empty());
    EXPECT_TRUE(l.Target.empty());
}

} // namespace
