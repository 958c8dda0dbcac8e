#include "tv/terminal/CellGlyph.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tv {
namespace {

class CellGlyphTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
};

TScreenCell Cell(char32_t ch, std::uint8_t width = 1, char32_t mark = 0) {
    TScreenCell c;
    c.ch = ch, c.width = width, c.mark = mark;
    return c;
}

TEST_F(CellGlyphTest, NothingBecomesAControlCode) {
    struct Case {
        char32_t ch;
        wchar_t shown;
    };
    const Case cases[] = {
        {U'\x1b', L'\u241B'},
        {U'\a', L'\u2407'},
        {U'\0', L' '},
        {U'\x7f', L'\u2421'},
        {U'\x9b', L'\uFFFD'},
        {0xD800, L'\uFFFD'},
        {0x110000, L'\uFFFD'},
        {U'─', L'─'},
        {U'A', L'A'},
        // Bidirectional controls would let a server reorder what the terminal shows.
        {0x202E, L'\uFFFD'},
        {0x2066, L'\uFFFD'},
        {0x200F, L'\uFFFD'},
    };
    for (const Case& c : cases) {
        const CellGlyph g = GlyphOf(Cell(c.ch), 80);
        EXPECT_EQ(g.text[0], c.shown) << std::hex << std::uint32_t(c.ch);
        EXPECT_EQ(g.text[1], 0);
        EXPECT_EQ(g.width, 1);
    }
}

TEST_F(CellGlyphTest, WideCharacters) {
    EXPECT_EQ(GlyphOf(Cell(U'中', 2), 80).width, 2);
    EXPECT_EQ(GlyphOf(Cell(U'中', 2), 80).text[0], L'中');
    // In the last column it would straddle the edge: a space instead.
    EXPECT_EQ(GlyphOf(Cell(U'中', 2), 1).text[0], L' ');
    EXPECT_EQ(GlyphOf(Cell(U'中', 2), 1).width, 1);
    // A cell that reserved only one column cannot take it either.
    EXPECT_EQ(GlyphOf(Cell(U'中', 1), 80).width, 1);
}

TEST_F(CellGlyphTest, CombiningMarksAreAppended) {
    const CellGlyph g = GlyphOf(Cell(U'e', 1, U'\u0301'), 80);
    EXPECT_EQ(std::wstring(g.text), L"e\u0301");
    // A mark that is no combining character is not drawn.
    EXPECT_EQ(std::wstring(GlyphOf(Cell(U'e', 1, U'x'), 80).text), L"e");
    EXPECT_EQ(std::wstring(GlyphOf(Cell(U'e', 1, U'\x1b'), 80).text), L"e");
    EXPECT_EQ(std::wstring(GlyphOf(Cell(U'e', 1, U'\u202E'), 80).text), L"e");
    // A lone combining character gets a space to sit on.
    EXPECT_EQ(std::wstring(GlyphOf(Cell(U'\u0301'), 80).text), L" \u0301");
}

} // namespace
} // namespace tv
