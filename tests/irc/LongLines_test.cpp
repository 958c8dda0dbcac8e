// Lines longer than the old 255-byte bound: whole up to the 510 bytes a server takes, split
// into several messages beyond that, never cut inside a character, echoed as they were sent.
#include "DispatchTranscript.h"
#include "RouteFixture.h"
#include "base/TextUtil.h"
#include "irc/MessageSplit.h"
#include "irc/Outgoing.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;
using namespace irc;

// Looks at the two ends only: no unfinished character at the tail and no continuation byte (binary
// 10xxxxxx) at the front. That is enough for slices of valid UTF-8, as a cut can do harm only at
// an end. The empty check keeps front() off an empty string.
bool WholeCharacters(std::string_view s) {
    return base::IncompleteUtf8Tail(s) == 0 &&
           (s.empty() || (static_cast<unsigned char>(s.front()) & 0xC0) != 0x80);
}

std::string Repeat(std::string_view piece, int times) {
    std::string r;
    for (int i = 0; i < times; ++i)
        r += piece;
    return r;
}

// Numbered words, so a lost, doubled or reordered word shows.
std::string Words(std::size_t bytes) {
    // Gives "w0 w1 w2" and so on. The loop stops at or past the size asked for and the last blank
    // is then dropped, so the result has at least bytes - 1 bytes. The size must be above 0, since
    // pop_back needs a character to remove.
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "w" + std::to_string(i) + " ";
    text.pop_back();
    return text;
}

// Undoes a split that dropped one blank at each break; it does not fit pieces cut inside a word.
std::string JoinedByBlanks(const Lines& pieces) {
    std::string r;
    for (const std::string& p : pieces)
        r += (r.empty() ? "" : " ") + p;
    return r;
}

// With room 9, "aaa bbb ccc" breaks at the blank at index 7, and that blank belongs to neither
// piece. A blank just past the room counts too, so "aaaa" fills a room of 4. Of two blanks in a
// row only one is dropped. A character wider than the room goes out whole, making a piece larger
// than the room, because otherwise the split could not advance.
TEST(SplitMessage, PiecesFitBreakAtTheLastBlankAndKeepEveryCharacter) {
    struct Case {
        std::string name, text;
        std::size_t room;
        Lines pieces;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"fits", "hello world", 11, {"hello world"}},
        {"at the last blank that fits", "aaa bbb ccc", 9, {"aaa bbb", "ccc"}},
        {"a blank just past the room", "aaaa bbbb", 4, {"aaaa", "bbbb"}},
        {"one long word by characters", "abcdefgh", 3, {"abc", "def", "gh"}},
        {"a word longer than the room after short ones", "ab cdefghij", 4, {"ab", "cdef", "ghij"}},
        {"two-byte characters stay whole", "\xC3\xA9\xC3\xA9\xC3\xA9", 3, {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
        {"four-byte character wider than the room", "\xF0\x9F\x98\x80x", 2, {"\xF0\x9F\x98\x80", "x"}},
        {"inner blanks kept", "a  b", 2, {"a ", "b"}},
        {"empty text", "", 5, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitMessage(c.text, c.room), c.pieces);
    }
}

TEST(SplitMessage, LongMixedTextSplitsGreedilyIntoWholeCharacters) {
    // Each repeat is 14 bytes mixing characters of one, two and three bytes, so the limit of 100
    // falls at varying places within words and characters.
    std::string text = Repeat("d\xC3\xA9j\xC3\xA0 vu \xE2\x82\xAC ", 80);
    text.pop_back();
    const std::size_t room = 100;
    const Lines pieces = SplitMessage(text, room);
    ASSERT_GT(pieces.size(), 3u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LE(pieces[i].size(), room);
        EXPECT_TRUE(WholeCharacters(pieces[i])) << i;
    }
    EXPECT_EQ(JoinedByBlanks(pieces), text);
}

using LongLineTest = irctest::RouteFixture;

// Every long line here lies between the two bounds: USER comes to 411 bytes, PONG to 406 and TOPIC
// to 313.
TEST_F(LongLineTest, ComposedLinesRunPast255Bytes) {
    UserName = std::string(200, 'u');
    FullName = std::string(200, 'f');
    NickName = "me";
    SendLogin();
    SendPong(":" + std::string(400, 't'));
    // The server's welcome, so the topic is not held for it.
    driver.AddLine(":srv 001 me :Welcome");
    ReceiveStep();
    SendTopic("#chat", std::string(300, 'x'));
    EXPECT_THAT(driver.TakeWritten(),
                ElementsAre("CAP LS 302", "USER " + UserName.str() + " 1 1 :" + FullName.str(),
                            "NICK me", "PONG :" + std::string(400, 't'),
                            "TOPIC #chat :" + std::string(300, 'x')));
}

// IRC allows 512 bytes a line including CR and LF, which leaves 510 for the text.
TEST_F(LongLineTest, ALineIsCutAt510BytesOnACharacterBoundary) {
    struct Case {
        std::string name, line;
        std::size_t sent;
    };
    // One "a" and 254 two-byte characters make 509 bytes; another would end at 511, so it is left
    // out whole. Three-byte characters fit exactly, 170 of them making 510.
    const std::vector<Case> cases = {
        {"ASCII", std::string(600, 'a'), 510},
        {"a character across the bound", "a" + Repeat("\xC3\xA9", 300), 509},
        {"three-byte characters", Repeat("\xE2\x82\xAC", 200), 510},
        {"exactly 510", std::string(510, 'b'), 510},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendLine(c.line);
        const Lines sent = driver.TakeWritten();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.line.substr(0, c.sent));
        EXPECT_TRUE(WholeCharacters(sent[0]));
    }
}

// Sending and display have separate limits: one message goes out, but its echo wraps at 200
// columns. The first line breaks at the blank after the a's. The next holds 5 columns of indent
// and 195 b's, and the remaining 9 b's follow.
TEST_F(LongLineTest, ATypedMessageOf255CharactersGoesOutWhole) {
    auto& chat = AddView("#chat", 200);
    const std::string text = std::string(50, 'a') + " " + std::string(204, 'b');
    SendTypedLine("#chat", text);
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PRIVMSG #chat :" + text));
    EXPECT_THAT(chat.lines, ElementsAre("<me> " + std::string(50, 'a'),
                                        "     " + std::string(195, 'b'), "     bbbbbbbbb"));
}

// Each piece leaves room for the nick!user@host the server puts before it when it passes the
// message on, so that nothing is cut on the way to the other users.
void ExpectRoomForTheRelayPrefix(const Lines& sent) {
    // For nick and user "alice" this is 1 + 5 + 2 + 5 + 1 + 63 + 1 = 78 bytes, which leaves 432
    // for the whole line sent, command and target included.
    const std::size_t prefix = 1 + NickName.size() + 2 + UserName.size() + 1 + 63 + 1;
    for (const std::string& line : sent)
        EXPECT_LE(prefix + line.size(), 510u) << line;
}

struct SplitCase {
    std::string name, typed, command;
    std::string start, end; // what each line's text is framed by
    std::string echoPrefix;
};

TEST_F(LongLineTest, LongMessagesAreSplitIntoLinesEachEchoedAsSent) {
    NickName = "alice";
    UserName = "alice";
    const std::string text = Words(1100);
    const std::vector<SplitCase> cases = {
        {"typed text", text, "PRIVMSG #chat :", "", "", "<alice> "},
        {"/me", "/me " + text, "PRIVMSG #chat :",
         "\x01"
         "ACTION ",
         "\x01", "* alice "},
        {"/msg", "/msg #chat " + text, "PRIVMSG #chat :", "", "", "<alice> "},
        {"/notice", "/notice #chat " + text, "NOTICE #chat :", "", "", "-alice- "},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is made anew for each case and removed at the end, so chat.lines holds the
        // echoes of this case alone.
        auto& chat = AddView("#chat", 250);
        SendTypedLine("#chat", c.typed);
        const Lines sent = driver.TakeWritten();
        ASSERT_GE(sent.size(), 3u);
        ExpectRoomForTheRelayPrefix(sent);
        Lines pieces;
        // Each line must carry the full frame, so for /me every piece is an ACTION of its own.
        // Command and frame are then cut off to leave the bare text.
        for (const std::string& line : sent) {
            ASSERT_TRUE(line.starts_with(c.command + c.start)) << line;
            ASSERT_TRUE(line.ends_with(c.end)) << line;
            pieces.push_back(
                line.substr((c.command + c.start).size(),
                            line.size() - (c.command + c.start).size() - c.end.size()));
        }
        EXPECT_EQ(JoinedByBlanks(pieces), text);
        // A piece longer than a display line goes on under the prefix's blanks, wrapped at a
        // blank.
        Lines echoed;
        const std::string indent(c.echoPrefix.size(), ' ');
        for (const std::string& line : chat.lines) {
            if (line.starts_with(c.echoPrefix))
                echoed.push_back(line.substr(c.echoPrefix.size()));
            else if (line.starts_with(indent) && !echoed.empty())
                echoed.back() += " " + line.substr(indent.size());
            else
                ADD_FAILURE() << line;
        }
        // Comparing piece by piece, not just the joined text, proves that the echo breaks where
        // the sent lines did.
        EXPECT_EQ(echoed, pieces);
        desktop.Remove(chat);
    }
}

// The prefix "<me> " and the indent below it are both 5 columns wide, so substr(5) strips either
// and leaves up to 35 columns of text. The words are short enough that every wrap falls at a
// blank, which is why joining with blanks restores the text.
TEST_F(LongLineTest, ANarrowWindowWrapsEachPieceAndShowsAllOfIt) {
    auto& chat = AddView("#chat", 40);
    const std::string text = Words(900);
    SendTypedLine("#chat", text);
    const Lines sent = driver.TakeWritten();
    ASSERT_EQ(sent.size(), 3u);
    int starts = 0;
    std::string shown;
    for (const std::string& line : chat.lines) {
        starts += line.starts_with("<me> ") ? 1 : 0;
        shown += (shown.empty() ? "" : " ") + line.substr(5);
    }
    EXPECT_EQ(starts, 3) << "one echo per line sent";
    EXPECT_EQ(shown, text);
}

TEST_F(LongLineTest, AMessageWithoutBlanksSplitsBetweenCharacters) {
    AddView("#chat", 250);
    const std::string text = Repeat("\xE2\x82\xAC", 300); // 900 bytes, no blank
    SendTypedLine("#chat", text);
    const Lines sent = driver.TakeWritten();
    ASSERT_EQ(sent.size(), 3u);
    std::string received;
    for (const std::string& line : sent) {
        const std::string piece = line.substr(std::string("PRIVMSG #chat :").size());
        EXPECT_TRUE(WholeCharacters(piece));
        // Joined with nothing between, because a cut inside a word drops no blank.
        received += piece;
    }
    EXPECT_EQ(received, text);
}

// The server's PING token runs past one read of the line; the PONG carries all of it, and the
// next line is read as a line of its own.
TEST(LongPing, ThePongCarriesTheWholeToken) {
    // "PING :" adds 6 bytes, so length 10 fits in one read of 255, 250 runs over by a single byte,
    // and 500 makes 506, still within the 510 a line may have.
    for (const std::size_t length : {10u, 250u, 400u, 500u}) {
        SCOPED_TRACE(length);
        // A new transcript for each length keeps the messages shown in one round out of the next.
        irctest::DispatchTranscript t;
        const std::string token = ":" + std::string(length, 't');
        t.Receive("PING " + token);
        EXPECT_THAT(t.Sent(), ElementsAre("PONG " + token));
        t.Receive("PING :next");
        EXPECT_THAT(t.Sent(), ElementsAre("PONG :next"));
        // One notice for each PING, however many reads its token took.
        EXPECT_THAT(t.Shown(""), ElementsAre("-- PING PONG --", "-- PING PONG --"));
    }
}

} // namespace
