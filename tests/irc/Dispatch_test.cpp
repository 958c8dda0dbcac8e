// The receive step and the command table, read through a recording desktop: what text went to
// which window name, which windows were opened and closed, and what the client sent back.
#include "DispatchTranscript.h"
#include "irc/ClientConfig.h"
#include "irc/CurrentNick.h"
#include "irc/Dispatch.h"
#include "irc/Outgoing.h"
#include "irc/SessionState.h"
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
    // The larger of the two lengths is used because resize would otherwise cut a longer text: a
    // name of 22 characters padded to 20 stays at 22.
    s.resize(std::max(s.size(), w), ' ');
    return s;
}

// New lines of a window between two points of a conversation.
Lines After(const Lines& before, const Lines& now) {
    // Only the number of lines is compared, not their text: with one line before and three now,
    // the last two are returned. The smaller size keeps the start within the list when the window
    // has fewer lines than before, and the result is then empty.
    return Lines(now.begin() + static_cast<long>(std::min(before.size(), now.size())), now.end());
}

// One row is one conversation: the setup lines first, then a single line whose effect is checked.
// An empty window name means the session window, and empty shown or sent lists demand that nothing
// was added there or written back.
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
    // With this setup #chat has a window. Rows without it show where the same kind of line goes
    // when there is none, which is the session window.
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
        {"part with reason", joined, ":bob!b@h PART #chat :off to lunch", "#chat", {"-- bob has left #chat (off to lunch)"}, {}},
        {"part without channel", joined, ":bob!b@h PART", "#chat", {}, {}},
        {"kick", joined, ":op!o@h KICK #chat Bob :bye", "#chat", {"-- op has kicked Bob out of #chat (bye)"}, {}},
        {"kick without reason", joined, ":op!o@h KICK #chat Bob", "#chat", {"-- op has kicked Bob out of #chat"}, {}},
        {"kick without nick", joined, ":op!o@h KICK #chat", "#chat", {}, {}},
        {"invite of another", {}, ":op!o@h INVITE bob #chat", "", {"-- op has invited bob to #chat"}, {}},
        {"invite of me", {}, ":carol!c@h INVITE Me #trap", "", {"-- carol invites you to #trap: F3 to join"}, {}},
        {"invite of me, colon form", {}, ":op!o@h INVITE me :#Secret", "", {"-- op invites you to #Secret: F3 to join"}, {}},
        {"invite without channel", {}, ":op!o@h INVITE me", "", {}, {}},
        {"mode", joined, ":op!o@h MODE #chat +o  bob", "#chat", {"-- op has changed settings to +o  bob"}, {}},
        {"mode, colon before the nick", joined, ":peerx!p@h MODE #chat +o :zircy", "#chat", {"-- peerx has changed settings to +o zircy"}, {}},
        {"mode, colon before the modes", joined, ":peerx!p@h MODE #chat :+m", "#chat", {"-- peerx has changed settings to +m"}, {}},
        {"mode by the server", joined, ":irc.example.net MODE #chat +nt", "#chat", {"-- irc.example.net has changed settings to +nt"}, {}},
        {"mode without modes", joined, ":op!o@h MODE #chat", "#chat", {}, {}},
        {"topic without channel", joined, ":op!o@h TOPIC", "#chat", {}, {}},
        {"nick", {}, ":bob!b@h NICK Bobby", "", {"-- bob has changed nicknames to Bobby"}, {}},
        {"nick, colon form", {}, ":bob!b@h NICK :Bobby", "", {"-- bob has changed nicknames to Bobby"}, {}},
        {"topic", joined, ":op!o@h TOPIC #chat :new topic", "#chat", {"-- op has changed the topic to \"new topic\""}, {}},
        {"quit with reason", {}, ":bob!b@h QUIT :Gone away", "", {"-- bob has quit IRC (Gone away)"}, {}},
        {"quit without reason", {}, ":bob!b@h QUIT", "", {"-- bob has quit IRC"}, {}},
        {"ping with colon", {}, "PING :irc.example.net", "", {"-- PING PONG --"}, {"PONG :irc.example.net"}},
        {"ping without colon", {}, "PING Token", "", {"-- PING PONG --"}, {"PONG Token"}},
        {"welcome", {}, ":irc.example.net 001 me :Welcome to IRC", "", {"Welcome to IRC"}, {}},
        {"host", {}, ":srv 002 me :Your host is srv", "", {"Your host is srv"}, {}},
        {"server modes", {}, ":srv 004 me srv ngircd-26 abc def", "", {"srv ngircd-26 abc def"}, {}},
        {"motd", {}, ":srv 372 me :- Be nice", "", {"- Be nice"}, {}},
        {"error about a channel", joined, ":srv 475 me #chat :Cannot join channel (+k)", "#chat", {"-- Error: #chat: Cannot join channel (+k)"}, {}},
        {"error about a channel without window", {}, ":srv 473 me #x :Cannot join channel (+i)", "", {"-- Error: #x: Cannot join channel (+i)"}, {}},
        {"error about nothing", {}, ":srv 451 * :You have not registered", "", {"-- Error: You have not registered"}, {}},
        {"nick in use after the welcome", {":srv 001 me :Hi"}, ":srv 433 me bob :Nickname is already in use", "", {"-- Error: bob: Nickname is already in use"}, {}},
        {"away", {}, ":srv 301 me bob :Gone fishing", "", {"-- bob is away: Gone fishing"}, {}},
        {"whois user", {}, ":srv 311 me bob ~b host.example * :Bob Smith", "", {"-- bob is ~b@host.example (Bob Smith)"}, {}},
        {"whois server", {}, ":srv 312 me bob irc.example.net :The server", "", {"-- bob is on irc.example.net (The server)"}, {}},
        {"whois operator", {}, ":srv 313 me bob :is an IRC operator", "", {"-- bob is an IRC operator"}, {}},
        {"whois idle", {}, ":srv 317 me bob 125 0 :seconds idle, signon time", "", {"-- bob has been idle 2m 5s, signed on 1970-01-01 00:00 UTC"}, {}},
        {"whois channels", {}, ":srv 319 me bob :@#chat +#x", "", {"-- bob is in @#chat +#x"}, {}},
        {"whois account", {}, ":srv 330 me bob bobby :is logged in as", "", {"-- bob is logged in as bobby"}, {}},
        {"whois secure", {}, ":srv 671 me bob :is using a secure connection", "", {"-- bob is using a secure connection"}, {}},
        {"whois end", {}, ":srv 318 me bob :End of /WHOIS list.", "", {"-- End of WHOIS for bob"}, {}},
        {"topic reply", joined, ":srv 332 me #chat :Be nice", "#chat", {"-- Topic: Be nice"}, {}},
        {"no topic", joined, ":srv 331 me #chat :No topic is set", "#chat", {"-- No topic is set"}, {}},
        {"topic setter", joined, ":srv 333 me #chat op!o@h 1700000000", "#chat", {"-- Topic set by op on 2023-11-14 22:13 UTC"}, {}},
        {"numeric from a nick", {}, ":bob!b@h 999 me :odd", "", {"(bob)999 me :odd"}, {}},
        {"not quite a number", {}, ":bob!b@h 3x2 me :odd", "", {"(bob)3x2 me :odd"}, {}},
        {"list end without a listing window", {}, ":srv 323 me :End of LIST", "", {"End of LIST"}, {}},
        {"unknown word", {}, ":bob!b@h WALLOPS :x y", "", {"(bob) WALLOPS :x y"}, {}},
        {"unknown word to a window", joined, ":bob!b@h WHATEVER #chat z", "#chat", {"(bob) WHATEVER #chat z"}, {}},
        {"empty command", {}, ":lonely.server", "", {""}, {}},
    };
    // clang-format on
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new conversation for each row, so that no window, nick or topic from one row can
        // change what the next one shows.
        DispatchTranscript t;
        for (const std::string& line : c.setup)
            t.Receive(line);
        // Drops what the setup caused to be sent, such as "TOPIC #chat" after our join, which
        // would otherwise count as the answer of the line under test.
        t.Sent();
        // Taken after the setup, so the join notice is not counted among the new lines.
        const Lines before = t.Shown(c.window);
        t.Receive(c.raw);
        const Lines shown = After(before, t.Shown(c.window));
        // Times are worked out from seconds: an idle time of 125 is shown as 2m 5s, a sign-on time
        // of 0 as 1970-01-01 00:00 UTC, and a topic set at 1700000000 as 2023-11-14 22:13 UTC.
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(t.Sent(), c.sent);
    }
}

TEST(DispatchRows, ListEndGoesToTheListingWindow) {
    DispatchTranscript t;
    // This line opens the listing window. Without one, the text of the 323 goes to the session
    // window, as a row of the table above checks.
    t.Receive(":srv 321 me Channel :Users  Name");
    t.Receive(":srv 323 me :End of LIST");
    EXPECT_EQ(t.Shown("$list").back(), "End of LIST");
}

// The answer to a typed /whois comes back where it was asked, even with bob's query open;
// once the server ends it, bob's lines go to his query window again.
TEST(Dispatch, WhoisRepliesGoToTheWindowTheQuestionWasTypedIn) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    // Puts bob's query window there directly, without a message from him, so its list of lines
    // starts empty.
    t.desktop.Add("bob", 78);
    irc::SendTypedLine("#chat", "/whois Bob");
    // The TOPIC request is from the join, as nothing has taken the sent lines since. The question
    // says "Bob" and the replies "bob", so the two must be matched without regard to case.
    EXPECT_THAT(t.Sent(), ElementsAre("TOPIC #chat", "WHOIS Bob"));
    t.Receive(":srv 311 me bob ~b host.example * :Bob Smith");
    t.Receive(":srv 318 me bob :End of /WHOIS list.");
    // The 318 before this line ended the question, so this reply goes by the nick again and lands
    // in bob's window rather than in #chat.
    t.Receive(":srv 301 me bob :gone fishing");
    EXPECT_THAT(After({"-- me has joined #chat"}, t.Shown("#chat")),
                ElementsAre("-- bob is ~b@host.example (Bob Smith)", "-- End of WHOIS for bob"));
    EXPECT_THAT(t.Shown("bob"), ElementsAre("-- bob is away: gone fishing"));
}

TEST(Dispatch, OwnJoinOpensTheChannelWindowAndAsksForTheTopic) {
    DispatchTranscript t;
    // The sender is "Me" while our nick is "me", and the channel comes behind a colon in mixed
    // case. The join must still be taken for our own.
    t.Receive(":Me!u@h JOIN :#Chat");
    ASSERT_NE(t.Window("#chat"), nullptr);
    EXPECT_EQ(t.Title("#chat"), "#chat");
    EXPECT_THAT(t.Sent(), ElementsAre("TOPIC #chat"));
    // The names list is told the channel and nick as the server spelled them, while the title and
    // the TOPIC request use the lower-case name.
    EXPECT_THAT(t.desktop.names, ElementsAre("add #Chat Me"));
    EXPECT_THAT(t.Shown("#chat"), ElementsAre("-- Me has joined #chat"));
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, OwnJoinForAnOpenWindowKeepsItAndTheFocus) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":Bob!b@h PRIVMSG me :hi");
    // bob's query was opened by traffic and so stands second, behind #chat. Splicing the second
    // element to the start of the same list moves it to the front without copying the window.
    t.desktop.windows.splice(t.desktop.windows.begin(), t.desktop.windows,
                             std::next(t.desktop.windows.begin())); // the user went to bob
    t.Receive(":srv 353 me = #chat :me @gone");
    // Forgets the calls of the first join, so that the check below sees only what the second join
    // and its names reply do.
    t.desktop.names.clear();
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 353 me = #chat :me +new");
    EXPECT_EQ(t.WindowCount("#chat"), 1);
    // The join of a channel that already has a window must not take the front from the window the
    // user is in.
    EXPECT_EQ(t.desktop.windows.front().name, "bob");
    EXPECT_THAT(t.Shown("#chat"), ElementsAre("-- me has joined #chat", "-- Rejoined #chat"));
    // The list is emptied and filled from the names that follow: "@gone" is not kept.
    EXPECT_THAT(t.desktop.names, ElementsAre("clear #chat", "add #chat me", "remove #chat me",
                                             "add #chat me", "add #chat +new"));
}

TEST(Dispatch, OwnPartClosesTheWindowWithoutANotice) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    // With the window gone the part has no place of its own to be shown, and it must not fall back
    // to the session window as other homeless lines do.
    t.Receive(":me!u@h PART :#chat");
    EXPECT_EQ(t.Window("#chat"), nullptr);
    EXPECT_THAT(t.Shown(""), IsEmpty());
}

TEST(Dispatch, KickOfTheUserClosesTheChannelWindowAndSaysWhy) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":op!o@h KICK #chat me :out");
    EXPECT_EQ(t.Window("#chat"), nullptr);
    // The reason goes to the session window because the channel's own window is closed by the same
    // line.
    EXPECT_THAT(t.Shown(""), ElementsAre("-- You were kicked out of #chat by op (out)"));
    // No longer in the channel, so its members' quits are not ours to show there.
    t.Receive(":srv 353 me = #chat :me bob");
    // A names reply for a channel without a window is shown as text instead of filling a list,
    // which proves that the channel was really left.
    EXPECT_THAT(t.Shown("").back(), "-- Names on #chat: me bob");
}

TEST(Dispatch, PrivateMessagesOpenOneQueryWindowPerNick) {
    DispatchTranscript t;
    t.Receive(":Bob!b@h PRIVMSG me :hi there");
    ASSERT_NE(t.Window("bob"), nullptr);
    // The title keeps the nick as the first message spelled it. Later messages from "bob" find the
    // same window, and each line shows its sender as that line wrote it.
    EXPECT_EQ(t.Title("bob"), "Query session from Bob");
    t.Receive(":bob!b@h PRIVMSG ME :second");
    t.Receive(":Bob!b@h NOTICE me :a notice");
    EXPECT_EQ(t.WindowCount("bob"), 1);
    EXPECT_THAT(t.Shown("bob"), ElementsAre("(Bob) hi there", "(bob) second", "(Bob) a notice"));
    // One beep for each of the three private messages, whether PRIVMSG or NOTICE, at 1000 Hz for 5
    // ms.
    EXPECT_EQ(t.speaker.beeps, 3);
    EXPECT_EQ(t.speaker.lastHertz, 1000);
    EXPECT_EQ(t.speaker.lastMs, 5);
}

// Only a window the user asked for takes the focus: a confirmed own JOIN and the listing come
// to the front, a stranger's message opens its query behind the window in front.
TEST(Dispatch, WindowsOpenedByTrafficGoBehindTheFrontWindow) {
    struct Case {
        const char* raw;
        const char* window;
        irc::TOpenedBy by;
    };
    // A 322 without a 321 before it also has to open the listing, and it counts as asked for by
    // the user just as the 321 does.
    const Case cases[] = {
        {":me!u@h JOIN #chat", "#chat", irc::TOpenedBy::User},
        {":srv 321 me Channel :Users  Name", "$list", irc::TOpenedBy::User},
        {":srv 322 me #chat 12 :About", "$list", irc::TOpenedBy::User},
        {":Bob!b@h PRIVMSG me :hi", "bob", irc::TOpenedBy::Traffic},
        {":carol!c@h NOTICE me :psst", "carol", irc::TOpenedBy::Traffic},
    };
    for (const Case& c : cases) {
        // Every case starts with only the session window open, so the window in front afterwards
        // is either that one or the new one.
        DispatchTranscript t;
        t.Receive(c.raw);
        const auto* w = t.Window(c.window);
        ASSERT_NE(w, nullptr) << c.raw;
        EXPECT_EQ(w->openedBy, c.by) << c.raw;
        // Compares two truth values, so it checks both directions: #chat must be in front, and
        // bob's query must not be.
        EXPECT_EQ(t.desktop.windows.front().name == c.window, c.by == irc::TOpenedBy::User)
            << c.raw;
    }
}

TEST(Dispatch, ANoticeToTheUserOpensAQueryToo) {
    DispatchTranscript t;
    t.Receive(":carol!c@h NOTICE me :psst");
    EXPECT_THAT(t.Shown("carol"), ElementsAre("(carol) psst"));
}

TEST(Dispatch, AServerNoticeToTheUserStaysInTheSessionWindowWithoutABeep) {
    DispatchTranscript t;
    t.Receive(":irc.example.net NOTICE me :*** Looking up your host");
    // The text stands without a sender in parentheses, unlike a notice from a user.
    EXPECT_THAT(t.Shown(""), ElementsAre("*** Looking up your host"));
    EXPECT_EQ(t.speaker.beeps, 0);
    EXPECT_EQ(t.WindowCount(""), 1);
}

// The bell setting against the kinds of message: by default only a private message or a line
// that names the user rings, once each; "all" rings for every message with a place to go.
TEST(Dispatch, TheBellRingsByItsSettingOncePerMessage) {
    // The cases below refer to these lines by position, counted from 0, so a line added or moved
    // here changes the numbers there. No line is our own join, so #chat has no window and its
    // messages go to the session window.
    const std::vector<std::string> lines = {
        ":bob!b@h PRIVMSG #chat :one",                // a channel line
        ":bob!b@h NOTICE #chat :two",                 // a channel notice
        ":bob!b@h JOIN #chat",                        // not a message
        ":bob!b@h PRIVMSG #chat :hey ME, look",       // names the user
        ":bob!b@h PRIVMSG #chat :\x02me\x02: bold",   // names the user behind a code
        ":bob!b@h PRIVMSG #chat :meet the team",      // the nick inside a word
        ":bob!b@h PRIVMSG me :private",               // to the user alone
        ":bob!b@h NOTICE me :private notice",         // to the user alone
        ":srv NOTICE me :*** from the server",        // the server's, to the session window
        ":me!u@h PRIVMSG #chat :me, myself",          // the user's own, echoed
        ":*status!znc@znc.in PRIVMSG me :Connected!", // a bouncer's pseudo-user
    };
    struct Case {
        irc::BellPolicy policy;
        std::vector<int> rings; // the lines that ring, by index
    };
    const Case cases[] = {
        {irc::BellPolicy::Mentions, {3, 4, 6, 7}},
        {irc::BellPolicy::All, {0, 1, 3, 4, 5, 6, 7}},
        {irc::BellPolicy::None, {}},
    };
    for (const Case& c : cases) {
        DispatchTranscript t;
        // Set after the transcript is built, because its clean start puts the program-wide
        // settings back.
        irc::Config.bell = c.policy;
        std::vector<int> rang;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int before = t.speaker.beeps;
            t.Receive(lines[i]);
            if (t.speaker.beeps != before)
                rang.push_back(static_cast<int>(i));
            // The list of lines that rang holds each line once however often it beeped, so a
            // double ring would show only here.
            EXPECT_LE(t.speaker.beeps - before, 1) << lines[i];
        }
        EXPECT_EQ(rang, c.rings) << static_cast<int>(c.policy);
    }
}

TEST(Dispatch, ALongMessageRingsOnceHoweverManyLinesItTakes) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":bob!b@h PRIVMSG #chat :me " + std::string(200, 'x') + " " + std::string(200, 'y'));
    // The join notice is one of the lines counted, so more than three means that the message
    // itself took at least three.
    EXPECT_GT(t.Shown("#chat").size(), 3U);
    EXPECT_EQ(t.speaker.beeps, 1);
}

TEST(Dispatch, TopicChangesAndRepliesSetTheTitle) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 332 me #Chat :Welcome all");
    // The title takes the channel name as the reply spelled it, here "#Chat", although the window
    // was opened as "#chat".
    EXPECT_EQ(t.Title("#chat"), "#Chat - Welcome all");
    EXPECT_THAT(t.Shown("#chat"), ElementsAre("-- me has joined #chat", "-- Topic: Welcome all"));
    EXPECT_THAT(t.Shown(""), IsEmpty());
    // An empty topic leaves the bare channel name as title, without the dash.
    t.Receive(":srv 332 me #chat :");
    EXPECT_EQ(t.Title("#chat"), "#chat");
    t.Receive(":op!o@h TOPIC #chat :fresh");
    EXPECT_EQ(t.Title("#chat"), "#chat - fresh");
    t.Receive(":op!o@h TOPIC #chat :");
    EXPECT_EQ(t.Title("#chat"), "#chat");
    // A change to an empty topic is still reported, with nothing between the quotes, though it
    // adds nothing to the title.
    EXPECT_EQ(t.Shown("#chat").back(), "-- op has changed the topic to \"\"");
}

// The server sends the topic on our join and again in answer to our topic request: shown once.
TEST(Dispatch, ATopicRepliedTwiceIsShownOnce) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    // The second round repeats both the topic and the line that says who set it, and neither may
    // be shown again.
    for (int i = 0; i < 2; ++i) {
        t.Receive(":srv 332 me #chat :Be nice");
        t.Receive(":srv 333 me #chat op!o@h 0");
    }
    t.Receive(":op!o@h TOPIC #chat :Be nicer");
    // Not shown, because the TOPIC line before it has already told the user this text.
    t.Receive(":srv 332 me #chat :Be nicer");
    // Shown again although the same text appeared earlier: a reply is compared with the latest
    // topic, "Be nicer", and not with all those seen before.
    t.Receive(":srv 332 me #chat :Be nice");
    EXPECT_THAT(t.Shown("#chat"),
                ElementsAre("-- me has joined #chat", "-- Topic: Be nice",
                            "-- Topic set by op on 1970-01-01 00:00 UTC",
                            "-- op has changed the topic to \"Be nicer\"", "-- Topic: Be nice"));
}

TEST(Dispatch, ChannelListingInColumns) {
    DispatchTranscript t;
    t.Receive(":srv 321 me Channel :Users  Name");
    ASSERT_EQ(t.WindowCount("$list"), 1);
    EXPECT_EQ(t.Title("$list"), "Listing window");
    t.Receive(":srv 322 me #chat 12 :About chatting");
    t.Receive(":srv 322 me #averyveryverylongname 7 :Long");
    t.Receive(":srv 322 me #quiet 1");
    // The channel takes 20 columns and the user count 8, so the topic starts after 28.
    const std::string header = Pad("Channel", 20) + Pad("Users", 8) + "Topic";
    // The long name has 22 characters, is not cut, and pushes its count to the right with no blank
    // between them. The entry without a topic ends with its padded count.
    EXPECT_THAT(t.Shown("$list"),
                ElementsAre(header, Pad("#chat", 20) + Pad("12", 8) + "About chatting",
                            "#averyveryverylongname" + Pad("7", 8) + "Long",
                            Pad("#quiet", 20) + Pad("1", 8)));

    // A second listing replaces the window with a fresh one.
    t.Receive(":srv 321 me Channel :Users  Name");
    EXPECT_EQ(t.WindowCount("$list"), 1);
    // Only the header is left, so the entries of the first listing went away with its window.
    EXPECT_THAT(t.Shown("$list"), ElementsAre(header));
}

TEST(Dispatch, AListEntryReopensAClosedListingWindow) {
    DispatchTranscript t;
    t.Receive(":srv 322 me #chat 12 :About");
    ASSERT_EQ(t.WindowCount("$list"), 1);
    // The entry is the first line here: the column header comes with the 321, which this
    // conversation does not have.
    EXPECT_THAT(t.Shown("$list"), ElementsAre(Pad("#chat", 20) + Pad("12", 8) + "About"));
    t.Receive(":srv 322 me #more 3 :x");
    // The second entry finds the window that the first one opened and does not open another.
    EXPECT_EQ(t.WindowCount("$list"), 1);
}

TEST(Dispatch, ALongTopicReplyDoesNotLeakIntoTheNextLine) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    t.Receive(":srv 332 me #chat :" + std::string(400, 't'));
    // The session window is where the rest of the long reply would turn up if it were taken for a
    // line of its own.
    EXPECT_THAT(t.Shown(""), IsEmpty());
    EXPECT_FALSE(t.driver.HasUnreadLines());
}

TEST(Dispatch, TheConnectionGoneIsShownAndReportedOnceEverythingIsRead) {
    DispatchTranscript t;
    t.driver.AddLine(":bob!b@h PRIVMSG #x :last words");
    // The server closes with a line still unread. That line has to be shown before the end of the
    // connection is reported.
    t.driver.CloseByPeer();
    irc::ReceiveStep();
    EXPECT_THAT(t.Shown(""), ElementsAre("(bob) last words"));
    // Still true after the last line is read, since the end itself is waiting to be noticed. Were
    // it false here, a caller that goes by it would not run the step that reports the end.
    EXPECT_TRUE(irc::ReceiveDataWaiting());
    EXPECT_EQ(t.desktop.ended, 0);
    irc::ReceiveStep();
    EXPECT_FALSE(irc::ReceiveDataWaiting());
    EXPECT_THAT(t.Shown(""),
                ElementsAre("(bob) last words", "-- The server closed the connection"));
    EXPECT_EQ(t.desktop.ended, 1);
    irc::ReceiveStep();
    // A further step after the end must not report it a second time.
    EXPECT_EQ(t.desktop.ended, 1);
}

TEST(Dispatch, DataWaitingFollowsTheDriver) {
    DispatchTranscript t;
    irc::ReceiveStep();
    EXPECT_FALSE(irc::ReceiveDataWaiting());
    // With nothing waiting, the step must return without trying to read at all.
    EXPECT_EQ(t.driver.ReadCalls(), 0);
    t.driver.AddLine("PING :a");
    t.driver.AddLine("PING :b");
    irc::ReceiveStep();
    // The second PING is still unread, so the caller can tell that another step is needed.
    EXPECT_TRUE(irc::ReceiveDataWaiting());
    EXPECT_THAT(t.Sent(), ElementsAre("PONG :a")); // one line per step
    irc::ReceiveStep();
    EXPECT_THAT(t.Sent(), ElementsAre("PONG :b"));
}

TEST(Dispatch, NickChangesAndQuitsShowWhereverTheNickIs) {
    DispatchTranscript t;
    t.Receive(":me!u@h JOIN #a");
    t.Receive(":me!u@h JOIN #b");
    t.Receive(":me!u@h JOIN #c");
    // The two lists hold the nick with different marks and in different case, and the NICK line
    // from "Bob" has to find it in both.
    t.Receive(":srv 353 me = #a :me @bob");
    t.Receive(":srv 353 me = #b :me +Bob");
    t.Receive(":bob!b@h PRIVMSG me :hi");
    t.Receive(":Bob!b@h NICK :robert");
    t.Receive(":robert!b@h QUIT :Gone to lunch");
    const Lines both = {"-- Bob has changed nicknames to robert",
                        "-- robert has quit IRC (Gone to lunch)"};
    // The quit comes from "robert", so it reaches these windows only if the nick change also
    // renamed the entry in their lists.
    EXPECT_EQ(After({"-- me has joined #a"}, t.Shown("#a")), both);
    EXPECT_EQ(After({"-- me has joined #b"}, t.Shown("#b")), both);
    // bob was not listed in #c, so neither line belongs there.
    EXPECT_THAT(t.Shown("#c"), ElementsAre("-- me has joined #c"));
    // The query window shows the nick change but not the quit that follows, and it is still found
    // under the name "bob".
    EXPECT_EQ(After({"(bob) hi"}, t.Shown("bob")), Lines{"-- Bob has changed nicknames to robert"});
    // The session window is the last resort, used only when no other window showed the line.
    EXPECT_THAT(t.Shown(""), IsEmpty());
    // A nick seen nowhere is still reported, in the "IRC session" window.
    t.Receive(":zed!z@h QUIT");
    EXPECT_THAT(t.Shown(""), ElementsAre("-- zed has quit IRC"));
}

TEST(Dispatch, AnInvitationIsShownAndOfferedButNotJoined) {
    DispatchTranscript t;
    t.Receive(":carol!c@h INVITE me :#trap");
    // Anyone can send an invitation, so it must not make the client join. The channel is only
    // remembered, and the user decides with F3.
    EXPECT_THAT(t.Sent(), IsEmpty());
    EXPECT_EQ(t.Window("#trap"), nullptr);
    EXPECT_EQ(irc::session().LatestInvite.str(), "#trap");
    t.Receive(":dave!d@h INVITE someone #other");
    // An invitation for somebody else leaves the remembered channel alone.
    EXPECT_EQ(irc::session().LatestInvite.str(), "#trap");
    t.Receive(":me!u@h JOIN #Trap");
    // Joining the channel uses up the invitation, even though "#Trap" is spelled differently from
    // "#trap".
    EXPECT_EQ(irc::session().LatestInvite.str(), "");
}

// Numerics without the words they need leave the windows and their titles as they were.
TEST(Dispatch, ShortNumericsChangeNothing) {
    DispatchTranscript t;
    for (const char* raw : {":srv 005", ":srv 005 me", ":srv 332 me", ":srv 333 me #chat",
                            ":srv 311 me", ":srv 353 me =", ":srv 322 me", ":srv 001"})
        t.Receive(raw);
    // The session window's name is the empty string, so a 332 without a channel could be taken for
    // a topic of that window and change its title.
    EXPECT_EQ(t.Title(""), "IRC session");
    EXPECT_EQ(t.desktop.windows.size(), 2u); // the listing window the 322 opened
    // A 353 that stops before the channel must not add names to any list.
    EXPECT_THAT(t.desktop.names, IsEmpty());
}

// Lines without the words they need open, close and show nothing.
TEST(Dispatch, AnEmptyOwnPartOrJoinTouchesNoWindow) {
    DispatchTranscript t;
    // A missing channel reads as an empty name, which is also the name of the session window, so a
    // careless PART would close it. "JOIN #x" has no sender and must not pass for our own join.
    for (const char* raw : {":me!u@h PART", ":me!u@h PART :", ":me!u@h JOIN",
                            ":me!u@h JOIN :", "JOIN #x", ":me!u@h NICK", ":me!u@h NICK :"})
        t.Receive(raw);
    EXPECT_EQ(t.WindowCount(""), 1);
    EXPECT_EQ(t.desktop.windows.size(), 1u);
    EXPECT_THAT(t.Sent(), IsEmpty());
    // A NICK without a new nick must leave ours as it was, as later lines are recognized as our
    // own by it.
    EXPECT_EQ(irc::CurrentNick(), "me");
    t.Receive(":bob!b@h PRIVMSG #none :still shown");
    // Shows that the session window is not just still listed but still receives text.
    EXPECT_THAT(t.Shown(""), ElementsAre("(bob) still shown"));
}

TEST(Dispatch, NamesLongerThanTwentyCharactersRouteWhole) {
    DispatchTranscript t;
    const std::string nick = "aVeryLongNickNameOf25Chrs";
    const std::string channel = "#a-channel-of-27-characters";
    t.Receive(":" + nick + "!u@h PRIVMSG me :hi");
    // The window is looked up by the whole nick of 25 characters in lower case, so a name cut at
    // 20 would not be found.
    ASSERT_NE(t.Window(base::LowerCase(nick).str()), nullptr);
    t.Receive(":me!u@h JOIN " + channel);
    EXPECT_THAT(t.Sent(), ElementsAre("TOPIC " + channel));
    t.Receive(":bob!b@h PRIVMSG " + channel + " :to the long channel");
    EXPECT_EQ(t.Shown(channel).back(), "(bob) to the long channel");
    // A name that agrees in its first 20 characters is another window's.
    t.Receive(":bob!b@h PRIVMSG " + channel.substr(0, 20) + "x :elsewhere");
    // The other name is "#a-channel-of-27-chax", equal to ours for 20 characters. If names were
    // compared only that far, its message would now be the last line here.
    EXPECT_EQ(t.Shown(channel).back(), "(bob) to the long channel");
}

TEST(Dispatch, DebugModeShowsEveryLineRawFirst) {
    DispatchTranscript t;
    // Switched on after the transcript's clean start, so that the start cannot undo it.
    irc::DebugMode = true;
    t.Receive(":bob!b@h PRIVMSG #none :hi");
    // The raw line is an addition: the message is still handled and shown in its usual form after
    // it.
    EXPECT_THAT(t.Shown(""), ElementsAre(":bob!b@h PRIVMSG #none :hi", "(bob) hi"));
}

} // namespace
