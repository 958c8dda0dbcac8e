/*
 * Checks how static text is laid out and drawn. A table of cases goes through LayoutStaticText,
 * which cuts a string into lines with an indent for a given width and needs no screen. One more
 * test puts a TStaticText into a dialog on a headless screen and reads the cells back.
 */
#include "support/HeadlessApp.h"
#include "support/Input.h"
#include "tv/Dialog.h"
#include "tv/StaticText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
// Sits in namespace tv because gtest finds PrintTo by argument-dependent lookup; elsewhere a
// failed comparison would not pick it up.
void PrintTo(const TTextLine& line, std::ostream* os) {
    *os << "{" << line.Indent << ", \"" << line.Text << "\"}";
}
} // namespace tv

namespace {

using tv::LayoutStaticText;
using tv::TTextLine;
using Lines = std::vector<TTextLine>;

struct LayoutCase {
    // Becomes part of the gtest test name, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char* name;
    std::string text;
    int width;
    // The indent is the room left over, halved and rounded down: "abc" in 8 columns leaves 5, so
    // it starts at column 2. An uncentred line has indent 0.
    Lines lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class StaticTextLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StaticTextLayout, LaysOutLines) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(LayoutStaticText(c.text, c.width), c.lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StaticTextLayout, ::testing::Values(
    LayoutCase{"fits", "Hello world", 20, {{0, "Hello world"}}},
    LayoutCase{"centred", "\x03Hi", 10, {{4, "Hi"}}},
    LayoutCase{"centredOddRoom", "\x03" "abc", 8, {{2, "abc"}}},
    LayoutCase{"crBreaks", "one\rtwo", 10, {{0, "one"}, {0, "two"}}},
    LayoutCase{"emptyLineBetween", "one\r\rtwo", 10, {{0, "one"}, {0, ""}, {0, "two"}}},
    LayoutCase{"crLfOnce", "a\r\nb", 5, {{0, "a"}, {0, "b"}}},
    LayoutCase{"wrapsAtBlank", "aaa bbb ccc", 7, {{0, "aaa bbb"}, {0, "ccc"}}},
    LayoutCase{"wordEndsAtEdge", "aaa bbb ccc", 6, {{0, "aaa"}, {0, "bbb"}, {0, "ccc"}}},
    LayoutCase{"blanksEatenAtWrap", "aaa    bbb", 5, {{0, "aaa"}, {0, "bbb"}}},
    LayoutCase{"longWordCut", "abcdefghij", 4, {{0, "abcd"}, {0, "efgh"}, {0, "ij"}}},
    LayoutCase{"centredWrapped", "\x03" "ab cd ef", 6, {{0, "ab cd"}, {2, "ef"}}},
    LayoutCase{"centringOnlyItsLine", "\x03top\rleft", 9, {{3, "top"}, {0, "left"}}},
    LayoutCase{"utf8CountsColumns", "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 4,
               {{0, "\xc3\xa9\xc3\xa9\xc3\xa9"}, {0, "\xc3\xa9\xc3\xa9"}}},
    LayoutCase{"wideCharsNotSplit", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 5,
               {{0, "\xe6\x97\xa5\xe6\x9c\xac"}, {0, "\xe8\xaa\x9e"}}},
    LayoutCase{"noWidth", "text", 0, {}},
    LayoutCase{"banner",
               "\x03Zendrel IRC 1.00 Rev A for Zendrel TCP\r\r\x03Press Enter", 64,
               {{13, "Zendrel IRC 1.00 Rev A for Zendrel TCP"}, {0, ""}, {26, "Press Enter"}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(StaticTextView, DrawsLaidOutLinesAndBlanksTheRest) {
    support::HeadlessApp<> s;
    auto* dialog = new tv::TDialog(tv::TRect(0, 0, 20, 7), "T");
    dialog->Insert(new tv::TStaticText(tv::TRect(1, 1, 19, 5), "\x03mid\rleft and more words"));
    s.Desk().Insert(dialog);
    // Desktop row 0 is screen row 1; the dialog's text area starts one row and column in.
    EXPECT_EQ(s.Cells(1, 2, 18), "       mid        ");
    // "left and more words" is 19 columns and the view has 18, so the last word wraps and the
    // blank before it is dropped.
    EXPECT_EQ(s.Cells(1, 3, 18), "left and more     ");
    EXPECT_EQ(s.Cells(1, 4, 18), "words             ");
    // The text fills three of the view's four rows; the last one must still be painted blank.
    EXPECT_EQ(s.Cells(1, 5, 18), std::string(18, ' '));
}

} // namespace
