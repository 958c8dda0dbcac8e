/*
 * Shows text in recording windows of a chosen width and compares the lines each was given. Text
 * goes to the window named, else to the session window, whose name is empty, else nowhere. The
 * tests with server lines put them into the fake driver first, then read with ReadIrcLine and show
 * with ShowLine; reading one more line afterwards proves that nothing of the long one was left
 * behind.
 */
#include "RouteFixture.h"
#include "irc/IrcLine.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using irctest::RouteFixture;
using ::testing::ElementsAre;
using namespace irc;

using ShowTextTest = RouteFixture;

TEST_F(ShowTextTest, WrapsBehindThePrefixAndIndentsContinuationLines) {
    auto& session = AddView("");
    // "-- alice has joined" is 19 columns, and "the" no longer fits in 20. The second line stops
    // at "channel" because "called" would make it 21.
    auto& chat = AddView("#chat", 20);
    ShowText("#chat", "-- ", "alice has joined the channel called #chat");
    EXPECT_THAT(chat.lines,
                ElementsAre("-- alice has joined", "   the channel", "   called #chat"));
    EXPECT_TRUE(session.lines.empty());
}

TEST_F(ShowTextTest, NamesMatchWhateverTheirCase) {
    auto& chat = AddView("#chat");
    ShowText("#ChAt", "", "hello");
    EXPECT_THAT(chat.lines, ElementsAre("hello"));
}

TEST_F(ShowTextTest, TextForAMissingWindowGoesToTheSessionWindow) {
    // The prefix takes 6 of the 12 columns, so two words never fit on one line here.
    auto& session = AddView("", 12);
    auto& other = AddView("#other");
    ShowText("#gone", "(bob) ", "one two three");
    EXPECT_THAT(session.lines, ElementsAre("(bob) one", "      two", "      three"));
    EXPECT_TRUE(other.lines.empty());
}

TEST_F(ShowTextTest, ContinuationLinesAreIndentedByThePrefixsColumnsNotItsBytes) {
    auto& session = AddView("", 16);
    ShowText("", "(Zoë) ", "one two three four");
    ASSERT_GE(session.lines.size(), 2u);
    // "(Zoë) " is 6 columns but 7 bytes, as ë takes two in UTF-8. An indent counted in bytes would
    // put a space at index 6, which the second check catches.
    for (std::size_t i = 1; i < session.lines.size(); ++i) {
        EXPECT_EQ(session.lines[i].substr(0, 6), "      ");
        EXPECT_NE(session.lines[i][6], ' ') << session.lines[i];
    }
}

TEST_F(ShowTextTest, AnEmptyTextStillShowsThePrefix) {
    auto& session = AddView("");
    ShowText("", "<me> ", "");
    EXPECT_THAT(session.lines, ElementsAre("<me> "));
}

TEST_F(ShowTextTest, WithoutAnyWindowTheTextIsDropped) {
    // There is no session window to fall back on, and the text must not land in a window it does
    // not belong to.
    auto& chat = AddView("#chat");
    ShowText("#elsewhere", "-- ", "nobody sees this");
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(ShowTextTest, APrefixWiderThanTheViewTakesTheWholeText) {
    // The prefix has 11 columns and the view 4, which leaves no width to wrap the text to.
    auto& session = AddView("", 4);
    ShowText("", "(somebody) ", "a long text that is not wrapped");
    EXPECT_THAT(session.lines, ElementsAre("(somebody) a long text that is not wrapped"));
}

TEST_F(ShowTextTest, ALongServerLineIsShownCompletelyAndTheNextLineStaysWhole) {
    auto& session = AddView("", 60);
    std::string words;
    for (int i = 0; i < 80; ++i)
        words += "w" + std::to_string(i % 10) + "xx ";
    words.pop_back(); // 399 characters
    driver.AddLine(words);
    driver.AddLine("PING :next");
    TIrcLine line;
    ReadIrcLine(line);
    ShowLine("", line);

    std::string shown;
    for (const auto& l : session.lines) {
        EXPECT_LE(l.size(), 60u);
        // Wrapping removes the space at each break, so joining the lines with one space must give
        // the sent text again.
        shown += (shown.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(shown, words);
    ReadIrcLine(line);
    EXPECT_EQ(line.Text.str(), "PING :next");
}

// Whether every multi-byte sequence in `s` is whole (no lead byte without its continuation
// bytes, no continuation byte without its lead).
bool WholeUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: for "€", E2 82 AC, it is 3. A continuation byte (80 to
        // BF) where a lead is expected gives 0 and fails, and so does a sequence that runs past
        // the end of `s`.
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

TEST_F(ShowTextTest, ACharacterWhoseBytesArriveApartStaysWhole) {
    // The server's line stops inside a character and goes on later; what has come is shown
    // at once, and the rest follows as the receive step continues a line.
    const std::vector<std::pair<std::string, std::size_t>> cuts = {
        {"é", 1}, {"€", 1}, {"€", 2}, {"😀", 1}, {"😀", 3}};
    // `first` is how many bytes of the character come in the first part; {"😀", 3} leaves a single
    // byte for the second.
    for (const auto& [character, first] : cuts) {
        auto& session = AddView("", 60);
        const std::string head = std::string(100, 'x') + character.substr(0, first);
        const std::string tail = character.substr(first) + std::string(30, 'y');
        driver.AddLinePart(head);
        TIrcLine line;
        ReadIrcLine(line);
        ShowLine("", line);
        ASSERT_FALSE(line.Complete);
        // Until EndLine the line counts as unfinished, so `line` must be kept: ContinueLine goes
        // on from what it holds.
        driver.AddLinePart(tail);
        driver.EndLine();
        if (ContinueLine(line))
            ShowLine(line.Indent, line);
        std::string shown;
        for (const auto& l : session.lines) {
            EXPECT_TRUE(WholeUtf8(l)) << character << " cut in: " << l;
            // The text has no spaces, so lines break inside it and are joined with nothing between
            // them.
            shown += l;
        }
        EXPECT_EQ(shown, head + tail);
        // The next round adds its own session window under the same empty name, so this one has to
        // go first.
        desktop.Remove(session);
    }
}

TEST_F(ShowTextTest, ShowLineReadsTheRestOfALineItCouldNotShow) {
    // With neither a session window nor a named one, none of the 500 characters are shown. They
    // must still be read, or the next read would return the rest of them instead of the PING.
    AddView("#chat");
    driver.AddLine(std::string(500, 'q'));
    driver.AddLine("PING :next");
    TIrcLine line;
    ReadIrcLine(line);
    ShowLine("", line); // no window takes it
    ReadIrcLine(line);
    EXPECT_EQ(line.Text.str(), "PING :next");
}

TEST_F(ShowTextTest, DebugModeShowsTheRawLineInTheSessionWindow) {
    auto& session = AddView("");
    driver.AddLine(":bob!b@h PRIVMSG #chat :hi");
    TIrcLine line;
    ReadIrcLine(line);
    EXPECT_TRUE(session.lines.empty());
    // The same line is read with the mode off and then on; a single entry in the window shows that
    // the first reading left none. The nick check shows that the line is still parsed as usual.
    DebugMode = true;
    driver.AddLine(":bob!b@h PRIVMSG #chat :hi");
    ReadIrcLine(line);
    EXPECT_THAT(session.lines, ElementsAre(":bob!b@h PRIVMSG #chat :hi"));
    EXPECT_EQ(line.Nick.str(), "bob");
}

} // namespace
