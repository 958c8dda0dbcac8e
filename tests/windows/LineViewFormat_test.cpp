/*
 * Checks how formatting codes inside a line turn into cell styles and colours. Lines go through
 * the view's AddLine, are flushed to the headless backend, and are then read back cell by cell.
 * What matters throughout is that codes take up no columns, so text positions, widths and sideways
 * scrolling count the visible characters alone.
 */
#include "WindowFixture.h"
#include "irc/ClientConfig.h"
#include "tv/ScrollBar.h"
#include "tv/Window.h"
#include "windows/LineView.h"

#include <string>

namespace windowstest {
namespace {

using tv::TCellColor;
using windows::TLineView;

// A 30 x 4 line view in a window, drawn and flushed to the headless screen so the cells are
// read as the backend got them.
class LineViewFormatTest : public WindowFixture {
protected:
    LineViewFormatTest() {
        auto* window = new tv::TWindow(tv::TRect(0, 0, 32, 6), "lines", tv::wnNoNumber);
        // The bars are made before the view because its constructor takes pointers to them.
        hBar = new tv::TScrollBar(tv::TRect(1, 5, 31, 6));
        vBar = new tv::TScrollBar(tv::TRect(31, 1, 32, 5));
        window->Insert(hBar);
        window->Insert(vBar);
        view = new TLineView(tv::TRect(1, 1, 31, 5), hBar, vBar, 200);
        window->Insert(view);
        Desktop().Insert(window);
    }

    void Show(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines)
            view->AddLine(line);
        // Cell reads from the backend, which sees the lines once the screen is flushed; a test
        // that scrolls afterwards must flush again.
        app->FlushScreen();
    }
    tv::TPoint Global(int x, int y) { return view->MakeGlobal({x, y}); }
    const tv::TScreenCell& Cell(int x, int y) {
        const tv::TPoint g = Global(x, y);
        return backend->Cell(g.x, g.y);
    }
    // The view's plain text attribute, from the low byte of its colour pair.
    tv::TColorAttr ViewAttr() { return static_cast<tv::TColorAttr>(view->GetColor(1) & 0xFF); }

    tv::TScrollBar* hBar = nullptr;
    tv::TScrollBar* vBar = nullptr;
    TLineView* view = nullptr;
};

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST_F(LineViewFormatTest, CodesBecomeStylesAndColoursAndTakeNoColumns) {
    // The literals are split because a hex escape swallows all hex digits that follow: "\x02bold"
    // would read the b as part of the number.
    Show({"\x02"
          "bold\x02 \x03"
          "4,2red\x03 \x1F"
          "u\x1D"
          "i\x1E"
          "s\x16"
          "r\x0F"
          " \x04"
          "112233x"});
    EXPECT_EQ(Trimmed(ViewRow(*view, 0)), "bold red uisr x");
    struct Expect {
        int x;
        std::uint8_t style;
        TCellColor fg, bg;
    };
    // Colour numbers in the text are not cell indexes: 4 becomes index 9 and 2 becomes index 4.
    // Styles add up from column 9 to 12 until \x0F clears them all at column 13.
    const Expect cells[] = {
        {0, tv::csBold, {}, {}},
        {3, tv::csBold, {}, {}},
        {4, 0, {}, {}}, // the blank after the closing code
        {5, 0, TCellColor::Indexed(9), TCellColor::Indexed(4)},
        {7, 0, TCellColor::Indexed(9), TCellColor::Indexed(4)},
        {8, 0, {}, {}},
        {9, tv::csUnderline, {}, {}},
        {10, tv::csUnderline | tv::csItalic, {}, {}},
        {11, tv::csUnderline | tv::csItalic | tv::csStrike, {}, {}},
        {12, tv::csUnderline | tv::csItalic | tv::csStrike | tv::csReverse, {}, {}},
        {13, 0, {}, {}},
        {14, 0, TCellColor::Rgb(0x112233), {}},
    };
    for (const Expect& e : cells) {
        const tv::TScreenCell& cell = Cell(e.x, 0);
        EXPECT_EQ(cell.style, e.style) << "column " << e.x;
        EXPECT_EQ(cell.fg, e.fg) << "column " << e.x;
        EXPECT_EQ(cell.bg, e.bg) << "column " << e.x;
        // Styles and colours are kept beside the base attribute, which stays that of the view.
        EXPECT_EQ(cell.attr, ViewAttr()) << "column " << e.x;
        EXPECT_EQ(cell.Styled(), e.style != 0 || e.fg.IsSet() || e.bg.IsSet()) << "column " << e.x;
    }
    // "bold red uisr x" is 15 columns; the code bytes and colour digits do not count.
    EXPECT_EQ(view->MaxWidth, 15);
}

TEST_F(LineViewFormatTest, EveryLineStartsPlain) {
    // Neither bold nor the colour is closed, so anything carried over would show on the second
    // line.
    Show({"\x02\x03"
          "4unterminated",
          "next line"});
    EXPECT_EQ(Cell(0, 0).style, tv::csBold);
    EXPECT_EQ(Trimmed(ViewRow(*view, 1)), "next line");
    for (int x = 0; x < 9; ++x) {
        EXPECT_FALSE(Cell(x, 1).Styled()) << x;
        EXPECT_EQ(Cell(x, 1).attr, ViewAttr()) << x;
    }
}

TEST_F(LineViewFormatTest, StrippedCodesLeavePlainText) {
    // Has to be set before the lines are added and drawn.
    irc::Config.showFormatting = false; // the fixture puts the settings back afterwards
    Show({"\x02"
          "bold\x02 \x03"
          "4,2red\x03 done"});
    // The colour digits "4,2" go with their code; were the code byte alone removed, they would
    // show up as text.
    EXPECT_EQ(Trimmed(ViewRow(*view, 0)), "bold red done");
    for (int x = 0; x < 13; ++x)
        EXPECT_FALSE(Cell(x, 0).Styled()) << x;
}

TEST_F(LineViewFormatTest, ScrollingSidewaysCountsOnlyTheTextsColumns) {
    // A colour number has at most two digits, so "12ef" is colour 12 followed by the text "ef".
    Show({"\x02"
          "ab\x02"
          "cd\x03"
          "12ef" +
          std::string(40, 'z')});
    hBar->SetValue(3);
    app->FlushScreen();
    // Offset 3 skips a, b and c; the 30 columns then hold "def" and 27 of the z's.
    EXPECT_EQ(Trimmed(ViewRow(*view, 0)), "def" + std::string(27, 'z'));
    // The codes that turn bold on and off lie left of the edge and must still be followed, or d
    // would come out bold.
    EXPECT_EQ(Cell(0, 0).style, 0);
    EXPECT_EQ(Cell(1, 0).fg, TCellColor::Indexed(12));
}

TEST_F(LineViewFormatTest, CodesInsideWideTextKeepTheCharactersWhole) {
    // Two wide characters fill columns 0-1 and 2-3, which puts x at column 4. The bold codes stand
    // between whole characters, around the second one.
    Show({"\xE6\x97\xA5\x02\xE6\x9C\xAC\x02x"});
    EXPECT_EQ(Trimmed(ViewRow(*view, 0)), "\xE6\x97\xA5\xE6\x9C\xAC"
                                          "x");
    EXPECT_EQ(Cell(0, 0).style, 0);
    EXPECT_EQ(Cell(2, 0).width, 2);
    EXPECT_EQ(Cell(2, 0).style, tv::csBold);
    EXPECT_EQ(Cell(3, 0).style, tv::csBold); // the right half goes with it
    EXPECT_EQ(Cell(4, 0).style, 0);
    EXPECT_EQ(Cell(4, 0).ch, U'x');
}

TEST_F(LineViewFormatTest, OtherControlCodesKeepTheirGlyphs) {
    Show({"a\x01"
          "b\x07"
          "c"});
    // Codes without a formatting meaning are drawn as the Unicode control pictures, 0x2400 plus
    // the code: \x07 gives U+2407.
    EXPECT_EQ(Trimmed(ViewRow(*view, 0)), "a\u2401b\u2407c");
}

} // namespace
} // namespace windowstest
