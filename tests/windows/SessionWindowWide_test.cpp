// Text in a session window wrapped by the columns the screen gives it: wide characters, combining
// marks and a prefix that is not one byte per column.
#include "SessionFixture.h"
#include "base/TextWidth.h"
#include "irc/IrcLine.h"

#include <string>
#include <vector>

namespace windowstest {
namespace {

const std::string nichi = "\xE6\x97\xA5";    // U+65E5, wide
const std::string hon = "\xE6\x9C\xAC";      // U+672C, wide
const std::string grin = "\xF0\x9F\x98\x80"; // U+1F600, wide emoji
const std::string eAcute = "\xC3\xA9";       // U+00E9
const std::string acute = "\xCC\x81";        // U+0301, combining
const std::string invalid = "\xFF\xC3";      // two bytes that decode to nothing

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

class SessionWindowWideTest : public SessionFixture {
protected:
    // True when the pieces of the shown lines, without the prefix's bytes, follow each other
    // through `text`, with at most the one blank at which each cut broke between them.
    static bool JoinUp(const std::vector<std::string>& lines, std::size_t prefixBytes,
                       std::string_view text) {
        std::size_t pos = 0;
        for (const std::string& line : lines) {
            const std::string_view piece = std::string_view(line).substr(prefixBytes);
            if (pos > 0 && text.substr(pos, 1) == " " && text.substr(pos + 1).starts_with(piece))
                ++pos;
            if (!text.substr(pos).starts_with(piece))
                return false;
            pos += piece.size();
        }
        return pos == text.size();
    }
};

TEST_F(SessionWindowWideTest, LinesOfMixedTextFitTheViewAndJoinUp) {
    Window& w = Open("Query session from bob", "bob");
    const int columns = w.LineView->Size.x;
    const std::vector<std::string> texts = {
        Repeat("plain words " + nichi + hon + " caf" + eAcute + " re" + acute + "sume" + acute +
                   " " + grin + grin,
               4),
        Repeat(nichi + hon + nichi + " ", 20),
        Repeat(grin, 50),
        Repeat("na" + invalid + "ve ", 20),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const int before = w.LineView->LineCount();
        irc::ShowText("bob", "<bob> ", text);
        std::vector<std::string> lines = LinesOf(w);
        lines.erase(lines.begin(), lines.begin() + before);
        ASSERT_GT(lines.size(), 1u);
        for (const std::string& line : lines)
            EXPECT_LE(base::TextWidth(line), columns) << line;
        EXPECT_EQ(lines.front().substr(0, 6), "<bob> ");
        EXPECT_TRUE(JoinUp(lines, 6, text));
    }
}

TEST_F(SessionWindowWideTest, ThePrefixTakesItsColumnsNotItsBytes) {
    Window& w = Open("Query session from bob", "bob");
    const int columns = w.LineView->Size.x;
    // Seven columns in eleven bytes: the first piece may fill the rest of the row exactly.
    const base::String prefix("<" + nichi + hon + "> ");
    const std::string fill(static_cast<std::size_t>(columns - 7), 'x');
    Route(windows::cmTargetText, "bob", fill + " tail", &prefix);
    ASSERT_EQ(w.LineView->LineCount(), 1);
    EXPECT_EQ(w.LineView->LineAt(0), prefix.str() + fill);
    EXPECT_EQ(routeText.str(), "tail");
}

TEST_F(SessionWindowWideTest, ManyBytesPerColumnAreWrappedNotCutOff) {
    Window& w = Open("Query session from bob", "bob");
    // 36 columns in 252 bytes: with the prefix one row's worth exceeds a stored line's bound,
    // so the window must wrap early rather than lose the marks at its end.
    const std::string heavy = Repeat("e" + acute + acute + acute, 36);
    irc::ShowText("bob", "<bob> ", heavy);
    const std::vector<std::string> lines = LinesOf(w);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), base::String::Capacity);
    EXPECT_EQ(lines[0].substr(6) + lines[1].substr(6), heavy);
}

TEST_F(SessionWindowWideTest, DrawnRowsKeepWideCharactersWholeInsideTheView) {
    Window& w = Open("Query session from bob", "bob");
    const tv::TPoint origin = w.LineView->MakeGlobal({0, 0});
    const int right = origin.x + w.LineView->Size.x; // the scroll bar's column
    const int first = origin.y;                      // two lines stand at the top of the view
    const tv::TScreenCell edge[2] = {app->Screen().at(right, first),
                                     app->Screen().at(right, first + 1)};

    // After the prefix and "a" the wide characters start in an odd column, so the first row
    // has one column left over that the next wide character must not straddle.
    const std::string text = "a" + Repeat(nichi + grin, 30);
    irc::ShowText("bob", "<bob> ", text);
    const std::vector<std::string> lines = LinesOf(w);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(base::TextWidth(lines[0]), w.LineView->Size.x - 1);
    for (int y = 0; y < 2; ++y) {
        SCOPED_TRACE(y);
        const int row = first + y;
        // Each wide character holds its own cell and the continuation cell beside it.
        for (int x = origin.x; x < right; ++x) {
            const tv::TScreenCell& cell = app->Screen().at(x, row);
            if (cell.width == 2) {
                ASSERT_LT(x + 1, right);
                EXPECT_EQ(app->Screen().at(x + 1, row).width, 0);
            }
        }
        const std::string& line = lines[static_cast<std::size_t>(y)];
        const std::string shown = ViewRow(*w.LineView, y);
        EXPECT_EQ(shown.substr(0, line.size()), line);
        EXPECT_EQ(base::TextWidth(shown), w.LineView->Size.x);
        EXPECT_EQ(app->Screen().at(right, row), edge[y]);
    }
    EXPECT_EQ(lines[0].substr(6) + lines[1].substr(6), text);
}

} // namespace
} // namespace windowstest
