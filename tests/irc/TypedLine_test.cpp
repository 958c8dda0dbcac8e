// Lines typed into session windows: the protocol lines each command sends, and what the window
// it was typed in (or the window it concerns) shows.
#include "RouteFixture.h"
#include "irc/Outgoing.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;
using namespace irc;

// An "IRC session" window, a channel, a query and the listing window, each wide enough that
// no echo in these tests wraps.
class TypedLineTest : public irctest::RouteFixture {
protected:
    TypedLineTest() {
        for (const char* name : {"", "#chat", "bob", "$list"})
            AddView(name, 200);
    }
    // The window must exist, as the result of Find is used unchecked. The lines are copied, so
    // clearing the windows later does not change them.
    Lines Shown(std::string_view name) { return desktop.Find(name)->lines; }
    void ClearShown() {
        for (auto& w : desktop.windows)
            w.lines.clear();
    }
};

// One row of the table below. A row passes when `sent` matches exactly, in order, and no window
// but the one in `shownIn` was given anything.
struct TypedCase {
    std::string window;
    std::string typed;
    Lines sent;
    Lines shown;              // what the window shown in (below) was given
    // The empty name is itself a window, the session one, so "typed in here" needs a mark of its
    // own.
    std::string shownIn = ""; // that window; "=" for the window typed in
};

// Where a command takes a channel, a channel window supplies it if none is named: "/part off to
// lunch" in #chat leaves #chat with a reason, while "/topic a b" in a query is refused because "a"
// is no channel name. An echo goes to the target's window if there is one, as for bob, else it
// stays where it was typed and names the target, as for carol. Unknown commands are sent as typed
// without the slash, and a doubled slash sends text that starts with one.
TEST_F(TypedLineTest, CommandsSendTheirProtocolLinesAndSayWhatIsWrong) {
    // The same ending follows several commands' names. It differs from a "Usage:" line, which is
    // for a missing word: "/kick" in #chat lacks the nick, "/kick dave" in the session window
    // lacks the channel.
    const std::string needs = " needs a channel: use it in a channel window or name one";
    // clang-format off
    const std::vector<TypedCase> cases = {
        {"#chat", "/me waves", {"PRIVMSG #chat :\x01""ACTION waves\x01"}, {"* me waves"}, "="},
        {"bob", "/ME waves  twice", {"PRIVMSG bob :\x01""ACTION waves  twice\x01"}, {"* me waves  twice"}, "="},
        {"", "/me waves", {}, {"-- /me needs a channel or query window"}, "="},
        {"$list", "/me waves", {}, {"-- /me needs a channel or query window"}, "="},
        {"#chat", "/me", {}, {"-- Usage: /me TEXT"}, "="},
        {"#chat", "/msg carol two words  here", {"PRIVMSG carol :two words  here"}, {"-> *carol* two words  here"}, "="},
        {"", "/MSG bob hi there", {"PRIVMSG bob :hi there"}, {"<me> hi there"}, "bob"},
        {"bob", "/privmsg #chat :) hello", {"PRIVMSG #chat ::) hello"}, {"<me> :) hello"}, "#chat"},
        {"#chat", "/msg carol", {}, {"-- Usage: /msg NICK TEXT"}, "="},
        {"#chat", "/notice carol psst", {"NOTICE carol :psst"}, {"-> -carol- psst"}, "="},
        {"#chat", "/notice bob psst", {"NOTICE bob :psst"}, {"-me- psst"}, "bob"},
        {"#chat", "/topic new topic  here", {"TOPIC #chat :new topic  here"}, {}, "="},
        {"#chat", "/topic", {"TOPIC #chat"}, {}, "="},
        {"", "/topic #other some text", {"TOPIC #other :some text"}, {}, "="},
        {"", "/topic #other", {"TOPIC #other"}, {}, "="},
        {"", "/topic", {}, {"-- /topic" + needs}, "="},
        {"bob", "/topic a b", {}, {"-- /topic" + needs}, "="},
        {"#chat", "/part", {"PART #chat"}, {}, "="},
        {"#chat", "/part off to lunch", {"PART #chat :off to lunch"}, {}, "="},
        {"bob", "/part #other bye", {"PART #other :bye"}, {}, "="},
        {"bob", "/part", {}, {"-- /part" + needs}, "="},
        {"#chat", "/quit", {"QUIT"}, {}, "="},
        {"", "/quit gone home", {"QUIT :gone home"}, {}, "="},
        {"#chat", "/away", {"AWAY"}, {}, "="},
        {"#chat", "/away back at  five", {"AWAY :back at  five"}, {}, "="},
        {"#chat", "/kick dave", {"KICK #chat dave"}, {}, "="},
        {"#chat", "/kick dave spam, spam", {"KICK #chat dave :spam, spam"}, {}, "="},
        {"", "/kick #other dave bye", {"KICK #other dave :bye"}, {}, "="},
        {"", "/kick dave", {}, {"-- /kick" + needs}, "="},
        {"#chat", "/kick", {}, {"-- Usage: /kick [#CHANNEL] NICK [REASON]"}, "="},
        {"", "/join #new", {"JOIN #new"}, {}, "="},
        {"#chat", "/join #new sekrit", {"JOIN #new sekrit"}, {}, "="},
        {"#chat", "/join new", {"JOIN #new"}, {}, "="},
        {"#chat", "/join &local", {"JOIN &local"}, {}, "="},
        {"#chat", "/join", {}, {"-- Usage: /join #CHANNEL [KEY]"}, "="},
        {"", "/nick newme", {"NICK newme"}, {}, "="},
        {"", "/nick", {}, {"-- Usage: /nick NEWNICK"}, "="},
        {"#chat", "/invite carol", {"INVITE carol #chat"}, {}, "="},
        {"", "/invite carol #x", {"INVITE carol #x"}, {}, "="},
        {"", "/invite carol", {}, {"-- /invite" + needs}, "="},
        {"#chat", "/invite", {}, {"-- Usage: /invite NICK [#CHANNEL]"}, "="},
        {"#chat", "/mode +m", {"MODE #chat +m"}, {}, "="},
        {"#chat", "/mode +o carol", {"MODE #chat +o carol"}, {}, "="},
        {"#chat", "/mode", {"MODE #chat"}, {}, "="},
        {"#chat", "/mode #x -k key", {"MODE #x -k key"}, {}, "="},
        {"", "/mode +i", {"MODE me +i"}, {}, "="},
        {"", "/mode me -w", {"MODE me -w"}, {}, "="},
        {"", "/mode", {}, {"-- Usage: /mode [TARGET] [MODES]"}, "="},
        {"#chat", "/whois carol", {"WHOIS carol"}, {}, "="},
        {"bob", "/whois", {"WHOIS bob"}, {}, "="},
        {"#chat", "/whois", {}, {"-- Usage: /whois NICK"}, "="},
        {"#chat", "/names", {"NAMES #chat"}, {}, "="},
        {"", "/names #x", {"NAMES #x"}, {}, "="},
        {"", "/names", {}, {"-- /names" + needs}, "="},
        {"", "/list", {"LIST"}, {}, "="},
        {"#chat", "/list >10", {"LIST >10"}, {}, "="},
        {"#chat", "/ctcp carol version", {"PRIVMSG carol :\x01VERSION\x01"}, {"-- CTCP VERSION sent to carol"}, "="},
        {"", "/ctcp carol PING 123 456", {"PRIVMSG carol :\x01PING 123 456\x01"}, {"-- CTCP PING sent to carol"}, "="},
        {"#chat", "/ctcp carol", {}, {"-- Usage: /ctcp NICK WORD [ARGS]"}, "="},
        {"#chat", "/quote PRIVMSG #x :raw  words", {"PRIVMSG #x :raw  words"}, {}, "="},
        {"", "/raw MODE me", {"MODE me"}, {}, "="},
        {"", "/quote", {}, {"-- Usage: /quote LINE"}, "="},
        {"#chat", "/wallops hello all", {"wallops hello all"}, {}, "="},
        {"", "/OPER me  secret", {"OPER me  secret"}, {}, "="},
        {"#chat", "/", {}, {}, "="},
        {"#chat", "/ hello", {}, {}, "="},
        {"#chat", "//not a command", {"PRIVMSG #chat :/not a command"}, {"<me> /not a command"}, "="},
        {"", "PRIVMSG #x :raw", {"PRIVMSG #x :raw"}, {}, "="},
        {"$list", "LIST", {"LIST"}, {}, "="},
        {"", "", {""}, {}, "="},
        {"#chat", "hello all", {"PRIVMSG #chat :hello all"}, {"<me> hello all"}, "="},
        {"bob", "hi bob", {"PRIVMSG bob :hi bob"}, {"<me> hi bob"}, "="},
        {"#chat", "", {}, {}, "="},
    };
    // clang-format on
    for (const TypedCase& c : cases) {
        // All rows run in one test, so a failure has to name its row.
        SCOPED_TRACE("[" + c.window + "] " + c.typed);
        // The rows share one set of windows and one nick, and sending a command changes neither:
        // "/nick newme" just sends NICK, and later rows still echo as <me>. A row that opened or
        // closed a window would disturb those after it, which is why /query has tests of its own.
        SendTypedLine(c.window, c.typed);
        // Taking the written lines also empties the driver, so the next row sees its own alone. An
        // empty line typed in the session window does go out, as one empty line; in a channel it
        // sends nothing.
        EXPECT_EQ(driver.TakeWritten(), c.sent);
        EXPECT_EQ(Shown(c.shownIn == "=" ? c.window : c.shownIn), c.shown);
        for (const auto& w : desktop.windows) {
            // An echo that appears in a second window as well would pass the check above, so the
            // others are looked at too.
            if (w.name != (c.shownIn == "=" ? c.window : c.shownIn)) {
                EXPECT_THAT(w.lines, IsEmpty()) << "window " << w.name;
            }
        }
        // Without this the next row would find this row's echo in front of its own.
        ClearShown();
    }
}

TEST_F(TypedLineTest, QueryOpensTheWindowOnceAndSendsWhatFollowsTheNick) {
    SendTypedLine("#chat", "/query Carol");
    EXPECT_THAT(driver.TakeWritten(), IsEmpty());
    // The window's name is in lower case, while its title keeps the nick as it was typed.
    ASSERT_NE(desktop.Find("carol"), nullptr);
    EXPECT_EQ(desktop.Find("carol")->title, "Query session to Carol");

    SendTypedLine("#chat", "/query carol are you there?");
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PRIVMSG carol :are you there?"));
    // Find would return one window even if there were two, so they are counted. The second /query
    // spells the nick differently and must still reach the window that is open.
    int windows = 0;
    for (const auto& w : desktop.windows)
        windows += w.name == "carol" ? 1 : 0;
    EXPECT_EQ(windows, 1);
    EXPECT_THAT(Shown("carol"), ElementsAre("<me> are you there?"));
    EXPECT_THAT(Shown("#chat"), IsEmpty());
}

TEST_F(TypedLineTest, QueryWantsANickNotAChannel) {
    // A missing nick and a channel in its place get the same answer, and the "hi" must not reach
    // the channel.
    for (const char* typed : {"/query", "/query #chat hi"}) {
        SCOPED_TRACE(typed);
        SendTypedLine("#chat", typed);
        EXPECT_THAT(driver.TakeWritten(), IsEmpty());
        EXPECT_THAT(Shown("#chat"), ElementsAre("-- Usage: /query NICK [TEXT]"));
        ClearShown();
    }
    // The four windows of the constructor: neither line opened another.
    EXPECT_EQ(desktop.windows.size(), 4u);
}

TEST_F(TypedLineTest, TheEchoUsesTheNickOfTheMoment) {
    // The nick is set after the windows were opened, so an echo that used a name stored with the
    // window would still say "me".
    NickName = "alice";
    SendTypedLine("#chat", "/me dances");
    SendTypedLine("#chat", "hi");
    EXPECT_THAT(Shown("#chat"), ElementsAre("* alice dances", "<alice> hi"));
}

// A window that is gone by the time its echo comes: the "IRC session" window shows it.
TEST_F(TypedLineTest, AnEchoWithoutItsWindowGoesToTheSessionWindow) {
    // The message itself is still sent to #gone; only its echo moves.
    SendTypedLine("#gone", "still there?");
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PRIVMSG #gone :still there?"));
    EXPECT_THAT(Shown(""), ElementsAre("<me> still there?"));
}

// A message to a target longer than a stored line, in many-byte characters: the echo's prefix
// naming it is cut between characters, so the window is given only whole ones.
TEST_F(TypedLineTest, AnEchoNamingAVeryLongTargetIsCutBetweenCharacters) {
    // The target is 301 bytes, far more than the prefix has room for.
    std::string target = "b";
    for (int i = 0; i < 100; ++i)
        target += "\xE2\x82\xAC"; // the euro sign, three bytes
    SendTypedLine("", "/msg " + target + " hi");
    // "-> *b" is 5 bytes and 83 euro signs are 249, together 254. An 84th would need three bytes
    // where one is left, so that one byte goes to the "h" of "hi". In columns this is just 89, so
    // the view of 200 does not wrap it and one line is expected.
    std::string whole = "-> *b";
    for (int i = 0; i < 83; ++i)
        whole += "\xE2\x82\xAC";
    // 254 bytes of prefix, then as much of the text as a stored line still holds.
    EXPECT_THAT(Shown(""), ElementsAre(whole + "h"));
}

} // namespace
