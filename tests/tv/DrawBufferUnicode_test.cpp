// Text of today's chat lines drawn into cells: widths as a terminal gives them, wide characters
// in a cell and its continuation, combining marks on their base, invalid bytes as glyphs.
#include "base/TextWidth.h"
#include "support/HeadlessApp.h"
#include "tv/DrawBuffer.h"
#include "tv/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tvtest {
namespace {

TEST(DrawBufferUnicode, CharacterWidthsAreTheColumnsATerminalGives) {
    struct Case {
        char32_t ch;
        int width;
    };
    const std::vector<Case> cases = {
        {U'a', 1},          {U'\u00E9', 1},     {U'\u0301', 0},     {U'\u0981', 0}, // Bengali sign
        {U'\u200D', 0},     {U'\u00AD', 1},     {U'\u0600', 1},     {U'\u4E2D', 2}, // soft hyphen
        {U'\uAC00', 2},     {U'\u1160', 0},     {U'\uFF21', 2},     {U'\u3248', 2}, // jamo vowel
        {U'\u4DC0', 2},     {U'\u2764', 1},     {U'\u26A1', 2},     {U'\U0001F600', 2},
        {U'\U0001F44D', 2}, {U'\U0001F321', 1}, {U'\U0001F6D1', 2}, {U'\U00020000', 2},
        {U'\U000E0001', 0}, {U'\u2500', 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::CharWidth(c.ch), c.width) << std::hex << static_cast<unsigned>(c.ch);
}

// Every wide cell is followed by its continuation and every continuation follows a wide cell.
void ExpectPairsWhole(const tv::TScreenCell* cells, int n) {
    for (int i = 0; i < n; ++i) {
        if (cells[i].width == 2) {
            ASSERT_LT(i + 1, n) << i;
            EXPECT_EQ(cells[i + 1].width, 0) << i;
        }
        if (cells[i].width == 0) {
            ASSERT_GT(i, 0) << i;
            EXPECT_EQ(cells[i - 1].width, 2) << i;
        }
    }
}

TEST(DrawBufferUnicode, OverwritingHalfOfAWideCharacterBlanksTheOtherHalf) {
    const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80"; // 中文😀: cells 0-5
    struct Case {
        std::string name;
        std::function<void(tv::TDrawBuffer&)> draw;
        std::string row; // cells 0-5, continuation cells left out
    };
    const std::vector<Case> cases = {
        {"a char over a right half", [](tv::TDrawBuffer& b) { b.PutChar(1, U'x'); },
         " x\xE6\x96\x87\xF0\x9F\x98\x80"},
        {"a char over a left half", [](tv::TDrawBuffer& b) { b.PutChar(2, U'x'); },
         "\xE4\xB8\xADx \xF0\x9F\x98\x80"},
        {"a fill ending on a left half", [](tv::TDrawBuffer& b) { b.MoveChar(0, U'-', 0, 3); },
         "--- \xF0\x9F\x98\x80"},
        {"a fill starting on a right half", [](tv::TDrawBuffer& b) { b.MoveChar(3, U'-', 0, 3); },
         "\xE4\xB8\xAD ---"},
        {"text starting on a right half", [](tv::TDrawBuffer& b) { b.MoveStr(1, "ab", 0); },
         " ab \xF0\x9F\x98\x80"},
        {"wide text a cell to the right",
         [](tv::TDrawBuffer& b) { b.MoveStr(1, "\xE6\x97\xA5", 0); },
         " \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"an attribute alone keeps the pair", [](tv::TDrawBuffer& b) { b.MoveChar(1, 0, 0x1F, 1); },
         wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tv::TDrawBuffer b;
        ASSERT_EQ(b.MoveStr(0, wide, 0x07), 6);
        c.draw(b);
        ExpectPairsWhole(b.Data(), 8);
        tv::TScreenBuffer screen({6, 1});
        for (int x = 0; x < 6; ++x)
            screen.at(x, 0) = b[x];
        EXPECT_EQ(tv::THeadlessBackend::RowText(screen, 0), c.row);
    }
}

TEST(DrawBufferUnicode, AMarkAfterTheLastCellThatFitsStaysOnIt) {
    struct Case {
        std::string text;
        int width;
        int base;
    };
    const std::vector<Case> cases = {
        {"abe\xCC\x81", 3, 2},            // e + acute in the last cell
        {"ab\xE4\xB8\xAD\xCC\x81", 4, 2}, // a mark on a wide character in the last two cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tv::TDrawBuffer b;
        EXPECT_EQ(b.MoveStr(0, c.text + "zz", 0x07, c.width), c.width);
        EXPECT_EQ(b[c.base].mark, U'\u0301');
        EXPECT_EQ(b[c.width].ch, U' '); // nothing after the last cell
    }
    // A mark after a wide character that was left out does not land on the cell before it.
    tv::TDrawBuffer b;
    EXPECT_EQ(b.MoveStr(0, "a\xE4\xB8\xAD\xCC\x81", 0x07, 2), 1);
    EXPECT_EQ(b[0].mark, 0u);
}

// A view that draws the given rows of text, as any window's interior does.
class TTextView : public tv::TView {
public:
    TTextView(const tv::TRect& r, std::vector<std::string> rows)
        : tv::TView(r), rows_(std::move(rows)) {}
    void Draw() override {
        for (int y = 0; y < Size.y; ++y) {
            tv::TDrawBuffer b;
            b.MoveChar(0, U'.', 0x07, Size.x);
            if (static_cast<std::size_t>(y) < rows_.size())
                b.MoveStr(0, rows_[static_cast<std::size_t>(y)], 0x07, Size.x);
            WriteLine(0, y, Size.x, 1, b);
        }
    }

private:
    std::vector<std::string> rows_;
};

TEST(DrawBufferUnicode, RowsReachTheScreenAsCellsAndContinuations) {
    support::HeadlessApp<> h({20, 8});
    const std::string nichi = "\xE6\x97\xA5";
    const std::string grin = "\xF0\x9F\x98\x80";
    struct Row {
        std::string text;
        std::string shown; // the view's ten cells, continuation cells left out
    };
    const std::vector<Row> rows = {
        {"ab" + nichi + "c", "ab" + nichi + "c....."},
        {"caf\xC3\xA9 cafe\xCC\x81", "caf\xC3\xA9 cafe\xCC\x81."},
        {"x\xFF\xC3y", "x\xEF\xBF\xBD\xEF\xBF\xBDy......"},
        {"123456789" + nichi, "123456789."}, // no room for the wide character's right half
        {grin + grin + grin + grin + grin + grin, grin + grin + grin + grin + grin},
    };
    std::vector<std::string> texts;
    for (const Row& r : rows)
        texts.push_back(r.text);
    auto* view = new TTextView(tv::TRect(2, 1, 12, 6), texts);
    h.Desk().Insert(view);
    view->DrawView();
    const tv::TScreenBuffer& screen = h.app->Screen();
    const tv::TPoint origin = view->MakeGlobal({0, 0});
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        SCOPED_TRACE(y);
        tv::TScreenBuffer row({10, 1});
        for (int x = 0; x < 10; ++x)
            row.at(x, 0) = screen.at(origin.x + x, origin.y + y);
        ExpectPairsWhole(row.row(0), 10);
        EXPECT_EQ(tv::THeadlessBackend::RowText(row, 0), rows[static_cast<std::size_t>(y)].shown);
    }
    const tv::TScreenCell& wide = screen.at(origin.x + 2, origin.y);
    EXPECT_EQ(wide.ch, U'\u65E5');
    EXPECT_EQ(wide.width, 2);
    EXPECT_EQ(screen.at(origin.x + 3, origin.y).width, 0);
    const tv::TScreenCell& accented = screen.at(origin.x + 8, origin.y + 1);
    EXPECT_EQ(accented.ch, U'e');
    EXPECT_EQ(accented.mark, U'\u0301');
}

} // namespace
} // namespace tvtest
