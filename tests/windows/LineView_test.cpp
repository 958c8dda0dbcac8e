/*
 * Checks the scrolling view that shows a session's lines. AddLine puts lines into a ring of
 * limited size; LineAt reads them from oldest to newest, whichever slot they lie in. The tests
 * then look at how the view's offset, Delta, and the two scroll bars react: a view at the bottom
 * follows new lines, while one scrolled back stays put. The last ones cover column counting in
 * UTF-8 text, control bytes and the visibility of the bars.
 */
#include "WindowFixture.h"
#include "tv/ScrollBar.h"
#include "tv/Window.h"
#include "windows/LineView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace windowstest {
namespace {

using windows::TLineView;

std::string Line(int n) {
    return "line " + std::to_string(n);
}

// A window holding only scroll bars and a 20 x 5 line view, as a session window places them.
class LineViewTest : public WindowFixture {
protected:
    // Sets the fixture's pointers anew at each call, so a test that needs several views destroys
    // the window before it asks for the next.
    TLineView& MakeView(int limit = 200) {
        window = new tv::TWindow(tv::TRect(0, 0, 22, 7), "lines", tv::wnNoNumber);
        hBar = new tv::TScrollBar(tv::TRect(1, 6, 21, 7));
        vBar = new tv::TScrollBar(tv::TRect(21, 1, 22, 6));
        window->Insert(hBar);
        window->Insert(vBar);
        view = new TLineView(tv::TRect(1, 1, 21, 6), hBar, vBar, limit);
        window->Insert(view);
        Desktop().Insert(window);
        return *view;
    }
    // Adds the lines from "from" up to but not including "to".
    void AddLines(int from, int to) {
        for (int n = from; n < to; ++n)
            view->AddLine(Line(n));
    }
    std::string Row(int y) { return ViewRow(*view, y); }

    tv::TWindow* window = nullptr;
    tv::TScrollBar* hBar = nullptr;
    tv::TScrollBar* vBar = nullptr;
    TLineView* view = nullptr;
};

std::string Padded(std::string s, std::size_t width = 20) {
    // Cuts longer text as well as filling shorter, and counts bytes, so it suits ASCII rows.
    s.resize(width, ' ');
    return s;
}

// For rows with UTF-8 text, where the byte length differs from the 20 columns and padding would
// not match.
std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST_F(LineViewTest, TheLineAfterTheLimitReplacesTheOldestInPlace) {
    TLineView& v = MakeView();
    AddLines(0, 200);
    EXPECT_EQ(v.LineCount(), 200);
    // Head is the slot of the oldest line. Filling the ring exactly does not move it; the next
    // line overwrites slot 0 and makes slot 1 the oldest.
    EXPECT_EQ(v.Head, 0);
    v.AddLine(Line(200));
    EXPECT_EQ(v.LineCount(), 200);
    EXPECT_EQ(v.Head, 1);
    EXPECT_EQ(v.LineAt(0), Line(1));
    EXPECT_EQ(v.LineAt(199), Line(200));
    // Another full turn of the ring brings Head round and keeps the order.
    AddLines(201, 400);
    // 199 more lines take Head from 1 to 200, which wraps to 0.
    EXPECT_EQ(v.Head, 0);
    EXPECT_EQ(v.LineAt(0), Line(200));
    EXPECT_EQ(v.LineAt(199), Line(399));
    // The store was made with its final room and never grew.
    EXPECT_EQ(v.Lines->Limit(), 256);
    EXPECT_EQ(v.Lines->Count(), 200);
}

// Once the ring is full each line takes the oldest one's slot, in its bytes when they have room:
// lines longer and shorter than the ones they replace, empty ones and ones past the bound all
// read back as they were added, with their kinds.
TEST_F(LineViewTest, LinesOfEveryLengthReadBackAsTheRingTurns) {
    TLineView& v = MakeView(3);
    // There are 16 lengths for 3 slots, so a length lands in a different slot on the next turn.
    // 300 passes the bound of 255 and zeros clear a slot.
    const std::size_t lengths[] = {200, 5, 0, 300, 1, 30, 0, 0, 255, 23, 24, 25, 40, 41, 2, 120};
    std::vector<std::pair<std::string, windows::TLineKind>> added;
    for (int turn = 0; turn < 3; ++turn) {
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            std::string line(lengths[i], static_cast<char>('a' + (i + turn) % 26));
            // The turn number in front tells apart lines whose letters and lengths agree, so
            // leftover text from an earlier turn would be noticed.
            if (!line.empty())
                line[0] = static_cast<char>('0' + turn);
            const auto kind =
                (i + turn) % 2 == 0 ? windows::TLineKind::Mention : windows::TLineKind::Plain;
            v.AddLine(line, kind);
            line.resize(std::min<std::size_t>(line.size(), 255));
            // An empty line does not keep its kind: added as Mention, it reads back as Plain.
            added.emplace_back(line, line.empty() ? windows::TLineKind::Plain : kind);
            const int kept = std::min<int>(3, static_cast<int>(added.size()));
            ASSERT_EQ(v.LineCount(), kept);
            for (int row = 0; row < kept; ++row) {
                // Row 0 is the oldest kept line. With 10 lines added and 3 kept, rows 0 to 2 are
                // entries 7 to 9.
                const auto& [text, k] = added[added.size() - static_cast<std::size_t>(kept - row)];
                EXPECT_EQ(v.LineAt(row), text)
                    << "turn " << turn << " line " << i << " row " << row;
                EXPECT_EQ(v.KindAt(row), k) << "turn " << turn << " line " << i << " row " << row;
            }
        }
    }
}

// The note over the kept lines of a listing counts every line dropped, read between drops.
TEST_F(LineViewTest, TheDroppedLinesNoteKeepsCount) {
    TLineView& v = MakeView(2);
    v.ShowDropped = true;
    AddLines(0, 3);
    EXPECT_EQ(v.LineAt(0), "-- 1 earlier lines dropped (2 are kept)");
    AddLines(3, 5);
    EXPECT_EQ(v.LineAt(0), "-- 3 earlier lines dropped (2 are kept)");
    EXPECT_EQ(v.LineAt(1), Line(3));
    EXPECT_EQ(Row(0), Padded("-- 3 earlier lines d"));
}

TEST_F(LineViewTest, FewLinesDrawFromTheTopAndEmptyLinesStayBlank) {
    TLineView& v = MakeView();
    v.AddLine("first");
    v.AddLine("");
    v.AddLine("third");
    EXPECT_EQ(v.LineCount(), 3);
    // An empty line is stored as a null entry; it still counts as a line and takes a row.
    EXPECT_EQ(v.Lines->At(1), nullptr);
    EXPECT_EQ(Row(0), Padded("first"));
    EXPECT_EQ(Row(1), Padded(""));
    EXPECT_EQ(Row(2), Padded("third"));
    EXPECT_EQ(Row(3), Padded(""));
    EXPECT_EQ(Row(4), Padded(""));
}

TEST_F(LineViewTest, FollowingKeepsTheNewestLineOnTheBottomRow) {
    TLineView& v = MakeView();
    AddLines(0, 12);
    // The bottom offset is the line count less the rows: 12 - 5 = 7.
    EXPECT_EQ(v.Delta.y, 7);
    EXPECT_EQ(vBar->Max, 7);
    EXPECT_EQ(Row(4), Padded(Line(11)));
    EXPECT_EQ(Row(0), Padded(Line(7)));
}

TEST_F(LineViewTest, AScrolledBackViewStaysWhileTheStoreFills) {
    TLineView& v = MakeView();
    AddLines(0, 12);
    // Moving off the bottom stops the following; new lines then raise the bar's maximum but not
    // the offset.
    vBar->SetValue(2);
    ASSERT_EQ(v.Delta.y, 2);
    AddLines(12, 20);
    EXPECT_EQ(v.Delta.y, 2);
    EXPECT_EQ(Row(0), Padded(Line(2)));
    EXPECT_EQ(vBar->Max, 15);
}

TEST_F(LineViewTest, AScrolledBackViewOfAFullStoreShiftsOneRowPerLine) {
    TLineView& v = MakeView();
    AddLines(0, 200);
    vBar->SetValue(10);
    ASSERT_EQ(Row(0), Padded(Line(10)));
    v.AddLine(Line(200));
    EXPECT_EQ(v.Delta.y, 10);
    EXPECT_EQ(Row(0), Padded(Line(11)));
    v.AddLine(Line(201));
    EXPECT_EQ(Row(0), Padded(Line(12)));
    EXPECT_EQ(Row(4), Padded(Line(16)));
}

TEST_F(LineViewTest, MaxWidthOutlivesTheLongestLine) {
    TLineView& v = MakeView(3);
    v.AddLine(std::string(50, 'x'));
    AddLines(0, 3);
    EXPECT_EQ(v.LineCount(), 3);
    EXPECT_EQ(v.LineAt(0), Line(0));
    // The long line was dropped by the third short one, but the width never shrinks with it: the
    // bar still reaches 50 - 20 = 30.
    EXPECT_EQ(v.MaxWidth, 50);
    EXPECT_EQ(hBar->Max, 30);
    EXPECT_EQ(v.Limit.x, 50);
}

TEST_F(LineViewTest, AddingWhileFollowingReturnsToColumnZero) {
    TLineView& v = MakeView();
    v.AddLine(std::string(30, 'x'));
    // The single line fits the rows, so the view is still at the bottom and counts as following
    // while it is scrolled sideways.
    hBar->SetValue(6);
    ASSERT_EQ(v.Delta.x, 6);
    v.AddLine("next");
    EXPECT_EQ(v.Delta.x, 0);
}

TEST_F(LineViewTest, AddingWhileScrolledBackChangesNeitherOffset) {
    TLineView& v = MakeView();
    v.AddLine(std::string(30, 'x'));
    AddLines(0, 10);
    // 11 lines put the bottom at offset 6, so 1 is scrolled back and the column must survive the
    // next line.
    vBar->SetValue(1);
    hBar->SetValue(4);
    v.AddLine("next");
    EXPECT_EQ(v.Delta, (tv::TPoint{4, 1}));
}

TEST_F(LineViewTest, ALongLineIsCutAtTheRightEdgeAndReachedByScrolling) {
    TLineView& v = MakeView();
    v.AddLine("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(Row(0), "abcdefghijklmnopqrst");
    hBar->SetValue(10);
    EXPECT_EQ(v.Delta.x, 10);
    EXPECT_EQ(Row(0), "klmnopqrstuvwxyz0123");
}

// The horizontal offset and the cut count display columns, never bytes, and never split a
// character: a wide character that straddles the left edge leaves a blank column.
TEST_F(LineViewTest, OffsetsAndCutsCountColumnsOfUtf8Text) {
    struct Case {
        const char* line;
        int deltaX;
        const char* row;
    };
    // With offset 3, the first wide character of "ab..." covers columns 2 and 3 and is cut in
    // half, so its remaining column is blank. An e with a combining accent is one column, so
    // offset 1 skips both and leaves x.
    const Case cases[] = {
        {"caf\xC3\xA9 ok", 0, "caf\xC3\xA9 ok"},
        {"caf\xC3\xA9 ok", 3, "\xC3\xA9 ok"},
        {"ab\xE6\x97\xA5\xE6\x9C\xAC"
         "cd",
         2,
         "\xE6\x97\xA5\xE6\x9C\xAC"
         "cd"},
        {"ab\xE6\x97\xA5\xE6\x9C\xAC"
         "cd",
         3,
         " \xE6\x9C\xAC"
         "cd"},
        {"e\xCC\x81x", 1, "x"},
    };
    for (const Case& c : cases) {
        TLineView& v = MakeView();
        // Gives the horizontal bar room to move; the short case line alone would not let it reach
        // the offset. The bar is set after both lines, since adding a line while following returns
        // to column 0.
        v.AddLine(std::string(40, '-'));
        v.AddLine(c.line);
        hBar->SetValue(c.deltaX);
        ASSERT_EQ(v.Delta.x, c.deltaX);
        EXPECT_EQ(TrimRight(Row(1)), c.row) << c.line;
        // Clears the desktop for the next case; v refers to a view in this window and must not be
        // used after it.
        tv::TView::Destroy(window);
    }
}

TEST_F(LineViewTest, MaxWidthCountsColumns) {
    TLineView& v = MakeView();
    v.AddLine("\xE6\x97\xA5\xE6\x9C\xAC\xC3\xA9");
    // Two wide characters and one narrow one: 2 + 2 + 1 columns, from 8 bytes.
    EXPECT_EQ(v.MaxWidth, 5);
}

TEST_F(LineViewTest, AControlByteIsDrawnAsAVisibleGlyph) {
    TLineView& v = MakeView();
    v.AddLine("a\x1b[2Jb");
    // Column 1 is the cell of the escape byte, right after the a.
    const tv::TPoint at = v.MakeGlobal({1, 0});
    const char32_t drawn = app->Screen().at(at.x, at.y).ch;
    EXPECT_GE(drawn, U' ');
    // A raw escape in a cell could reach the terminal and be taken as the start of a command.
    EXPECT_NE(drawn, U'\x1b');
}

TEST_F(LineViewTest, TheScrollBarsStayVisibleWhenTheViewLosesFocus) {
    MakeView();
    auto* other = new tv::TWindow(tv::TRect(30, 0, 50, 7), "other", tv::wnNoNumber);
    Desktop().Insert(other);
    other->Select();
    ASSERT_FALSE(window->GetState(tv::sfActive));
    EXPECT_TRUE(hBar->GetState(tv::sfVisible));
    EXPECT_TRUE(vBar->GetState(tv::sfVisible));
    window->Select();
    // Takes the selection from the view alone while its window is active, the other way in which
    // it can lose the focus.
    view->SetState(tv::sfSelected, false);
    EXPECT_TRUE(hBar->GetState(tv::sfVisible));
    EXPECT_TRUE(vBar->GetState(tv::sfVisible));
}

} // namespace
} // namespace windowstest
