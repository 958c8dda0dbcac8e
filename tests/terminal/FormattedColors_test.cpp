/*
 * Follows the colours and styles of formatted text on their way to the terminal: an indexed or RGB
 * colour is reduced to one the terminal has, takes the place of the attribute's colour, and ends
 * up in a colour pair. The pair tests hand ColorPairs a callback that records each pair it sets
 * up, so the pair number in a style can be traced back to its two colours. The last test covers
 * strike-through, which is drawn as an extra combining character and not as a colour.
 */
#include "tv/terminal/CellGlyph.h"
#include "tv/terminal/ColorMatch.h"
#include "tv/terminal/ColorPairs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>

namespace tv {
namespace {

TEST(FormattedColors, NearestColourTheTerminalHas) {
    struct Case {
        TCellColor color;
        int colors;
        int want;
    };
    // 0x5F87AF lies on cube levels 1, 2 and 3, so its index is 16 + 36*1 + 6*2 + 3 = 67. 0x808080
    // is step 12 of the grey ramp (8 + 10*12 = 128), so it is 232 + 12 = 244.
    const Case cases[] = {
        {TCellColor::Indexed(196), 256, 196}, // the index itself
        {TCellColor::Indexed(9), 256, 9},
        {TCellColor::Rgb(0xFF0000), 256, 196}, // RGB: the cube
        {TCellColor::Rgb(0x808080), 256, 244}, // ... or the grey ramp when nearer
        {TCellColor::Rgb(0x5F87AF), 256, 67},
        {TCellColor::Indexed(196), 16, 9}, // 16 colours: nearest classic
        {TCellColor::Indexed(12), 16, 12},
        {TCellColor::Indexed(231), 16, 15},
        {TCellColor::Indexed(16), 16, 0},
        {TCellColor::Rgb(0x0000B5), 16, 4},
        {TCellColor::Rgb(0xFFFF71), 8, 11}, // 8 colours: still 0-15; bold is the pair's
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestTerminalColor(c.color, c.colors), c.want)
            << std::hex << c.color.Value() << " at " << std::dec << c.colors;
}

struct FakeTerminal {
    std::map<int, std::pair<short, short>> pairs;
    ColorPairs::InitPair Init() {
        // The callback holds a pointer to this object, so the fake must outlive the ColorPairs
        // that uses it; the tests declare it first.
        return [this](int pair, short fg, short bg) {
            pairs[pair] = {fg, bg};
            return true;
        };
    }
};

TEST(FormattedColors, FormattedColoursTakeThePlaceOfTheAttributes) {
    struct Case {
        const char* name;
        int colors;
        TCellColor fg, bg;
        short wantFg, wantBg; // -1: no pair
        bool bold, reverse;
    };
    // The attribute is 0x17: grey on blue (curses 7 on 4).
    const Case cases[] = {
        {"256: index kept", 256, TCellColor::Indexed(196), {}, 196, 4, false, false},
        {"256: background only", 256, {}, TCellColor::Indexed(52), 7, 52, false, false},
        {"16: nearest classic", 16, TCellColor::Indexed(196), TCellColor::Indexed(231), 9, 15,
         false, false},
        {"8: bright foreground is bold", 8, TCellColor::Indexed(9), {}, 1, 4, true, false},
        {"8: bright background is dark", 8, {}, TCellColor::Indexed(11), 7, 3, false, false},
        {"none: colours dropped, the attribute's rule stands", 0, TCellColor::Indexed(9),
         TCellColor::Indexed(2), -1, -1, false, true},
    };
    for (const Case& c : cases) {
        FakeTerminal term;
        ColorPairs colors(c.colors, 256, term.Init());
        // An empty colour leaves its side to the attribute: index 196 with no background gives 196
        // on 4, the blue of 0x17.
        const ColorPairs::Style style = colors.StyleOf(0x17, c.fg, c.bg);
        if (c.wantFg < 0) {
            EXPECT_EQ(style.pair, 0) << c.name;
        } else {
            // Pair 0 means that no pair was made; looking it up in the map would insert {0, 0} and
            // compare that.
            ASSERT_NE(style.pair, 0) << c.name;
            EXPECT_EQ(term.pairs[style.pair], std::make_pair(c.wantFg, c.wantBg)) << c.name;
        }
        EXPECT_EQ(style.bold, c.bold) << c.name;
        EXPECT_EQ(style.reverse, c.reverse) << c.name;
    }
}

TEST(FormattedColors, OutOfPairsAnExtendedColourFallsBackToAClassicOne) {
    FakeTerminal term;
    ColorPairs colors(256, 3, term.Init()); // pairs 1 and 2 only
    // These two calls use up both pairs. Index 196 then finds no room, is reduced to 9 and shares
    // the first pair.
    const int a = colors.StyleOf(0x07, TCellColor::Indexed(9), {}).pair;
    const int b = colors.StyleOf(0x07, TCellColor::Indexed(10), {}).pair;
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(colors.StyleOf(0x07, TCellColor::Indexed(196), {}).pair, a); // nearest is 9
}

TEST(FormattedColors, StrikeThroughIsTheLongStrokeOverlay) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    TScreenCell cell{U'a', 0, 0x07, 1};
    cell.style = csStrike;
    // The style holds only while this equals the cell's attr, as the last step of the test shows.
    cell.styledAttr = 0x07;
    EXPECT_EQ(std::wstring(GlyphOf(cell, 80).text), L"a\u0336");
    cell.mark = U'\u0301';
    // The stroke goes after the cell's own mark, so the accent stays next to its letter.
    EXPECT_EQ(std::wstring(GlyphOf(cell, 80).text), L"a\u0301\u0336");
    // A shadow recolours the cell by its attribute: the style no longer holds.
    cell.attr = 0x08;
    EXPECT_EQ(std::wstring(GlyphOf(cell, 80).text), L"a\u0301");
}

} // namespace
} // namespace tv
