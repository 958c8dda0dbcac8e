#include "tv/terminal/ColorPairs.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace tv {
namespace {

// Records the pairs the terminal was asked for and refuses beyond `limit` of them.
struct FakeTerminal {
    std::map<int, std::pair<short, short>> pairs;
    int calls = 0;

    ColorPairs::InitPair Init() {
        return [this](int pair, short fg, short bg) {
            ++calls;
            pairs[pair] = {fg, bg};
            return true;
        };
    }
};

// curses colour numbers
constexpr short black = 0, red = 1, yellow = 3, blue = 4, cyan = 6, white = 7;

TEST(ColorPairs, PcColoursMapToTerminalColours) {
    struct Case {
        TColorAttr attr;
        int colors;
        short fg, bg;
        bool bold;
    };
    const Case cases[] = {
        {0x1F, 256, white + 8, blue, false}, // bright white on blue
        {0x4E, 256, yellow + 8, red, false}, // yellow on red
        {0x30, 256, black, cyan, false},     // black on cyan
        {0x9F, 256, white + 8, blue + 8, false},
        {0x1F, 8, white, blue, true}, // 8 colours: bright foreground is bold
        {0x9F, 8, white, blue, true}, // ... and a bright background falls back to dark
        {0xE1, 8, blue, yellow, false},
    };
    for (const Case& c : cases) {
        FakeTerminal term;
        ColorPairs colors(c.colors, 64, term.Init());
        const ColorPairs::Style style = colors.StyleOf(c.attr);
        ASSERT_NE(style.pair, 0) << std::hex << int(c.attr);
        EXPECT_EQ(term.pairs[style.pair], std::make_pair(c.fg, c.bg)) << std::hex << int(c.attr);
        EXPECT_EQ(style.bold, c.bold) << std::hex << int(c.attr);
    }
}

TEST(ColorPairs, PairsAreMadeOnceAndShared) {
    FakeTerminal term;
    ColorPairs colors(8, 64, term.Init());
    const int a = colors.StyleOf(0x1F).pair;
    EXPECT_EQ(colors.StyleOf(0x1F).pair, a);
    EXPECT_EQ(colors.StyleOf(0x17).pair, a); // same colours once brightness is bold
    EXPECT_NE(colors.StyleOf(0x71).pair, a);
    EXPECT_EQ(term.calls, 2);
    EXPECT_EQ(colors.StyleOf(0x07).pair, 0); // grey on black is the default pair
}

TEST(ColorPairs, AllSixtyFourCombinationsFitInEightColours) {
    FakeTerminal term;
    ColorPairs colors(8, 64, term.Init());
    std::map<std::pair<short, short>, int> seen;
    for (int attr = 0; attr < 256; ++attr) {
        const int pair = colors.StyleOf(static_cast<TColorAttr>(attr)).pair;
        const auto want =
            std::make_pair(colors.TerminalColor(attr & 7), colors.TerminalColor((attr >> 4) & 7));
        if (pair != 0) {
            EXPECT_EQ(term.pairs[pair], want) << attr;
        } else {
            EXPECT_EQ(want, std::make_pair(white, black)) << attr;
        }
    }
    EXPECT_EQ(term.calls, 63);
}

TEST(ColorPairs, OutOfPairsFallsBackToTheDarkColours) {
    FakeTerminal term;
    ColorPairs colors(16, 3, term.Init()); // room for pairs 1 and 2 only
    const int dark = colors.StyleOf(0x17).pair;
    const int other = colors.StyleOf(0x30).pair;
    EXPECT_EQ(colors.StyleOf(0x1F).pair, dark);
    EXPECT_EQ(colors.StyleOf(0x38).pair, other);
    EXPECT_EQ(colors.StyleOf(0x4E).pair, 0);
    EXPECT_EQ(term.calls, 2);
}

TEST(ColorPairs, MonochromeReversesColouredBackgrounds) {
    ColorPairs colors(0, 0, [](int, short, short) { return false; });
    EXPECT_TRUE(colors.StyleOf(0x70).reverse);
    EXPECT_FALSE(colors.StyleOf(0x07).reverse);
    EXPECT_TRUE(colors.StyleOf(0x0F).bold);
}

} // namespace
} // namespace tv
