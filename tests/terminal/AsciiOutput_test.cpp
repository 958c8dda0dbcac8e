/*
 * Checks the two decisions behind output without Unicode: which character set the locale's codeset
 * and the terminal type lead to, and what a screen cell becomes in plain ASCII. Both tests walk a
 * table with non-fatal expectations, so one run reports each row that is wrong.
 */
#include "tv/terminal/CellGlyph.h"
#include "tv/terminal/OutputCharset.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(AsciiOutput, UnicodeOnlyWhenLocaleAndTerminalTakeIt) {
    struct Case {
        const char* codeset;
        const char* term;
        OutputCharset want;
    };
    // Both inputs must agree to Unicode. A missing terminal type does not rule it out, but a
    // missing codeset does. The vt rows show that a suffix such as -8bit changes nothing, while
    // vte must not be caught by its first two letters.
    const Case cases[] = {
        {"UTF-8", "xterm-256color", OutputCharset::Utf8},
        {"UTF-8", "tmux-256color", OutputCharset::Utf8},
        {"UTF-8", "linux", OutputCharset::Utf8},
        {"UTF-8", nullptr, OutputCharset::Utf8},
        {"ANSI_X3.4-1968", "xterm-256color", OutputCharset::Ascii}, // LANG=C
        {"ISO-8859-1", "xterm", OutputCharset::Ascii},
        {nullptr, "xterm", OutputCharset::Ascii},
        {"UTF-8", "vt100", OutputCharset::Ascii},
        {"UTF-8", "vt220-8bit", OutputCharset::Ascii},
        {"UTF-8", "vt52", OutputCharset::Ascii},
        {"UTF-8", "vte-256color", OutputCharset::Utf8}, // a modern emulator, not a DEC terminal
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputCharsetFor(c.codeset, c.term), c.want)
            << (c.codeset ? c.codeset : "null") << " " << (c.term ? c.term : "null");
}

TEST(AsciiOutput, FramesAndShadesUseTheLineDrawingSetOtherTextIsAQuestionMark) {
    struct Case {
        char32_t ch;
        LineSymbol symbol;
        char ascii;
    };
    using S = LineSymbol;
    // Single and double lines share a symbol: U+2500 and U+2550 are both HLine. Without a symbol,
    // the half block U+2584 becomes a blank, but a letter such as U+00E9 becomes a question mark.
    const Case cases[] = {
        {U'a', S::None, 'a'},
        {U'~', S::None, '~'},
        {U'\u2500', S::HLine, ' '},
        {U'\u2550', S::HLine, ' '},
        {U'\u2551', S::VLine, ' '},
        {U'\u2554', S::UpperLeft, ' '},
        {U'\u255D', S::LowerRight, ' '},
        {U'\u2524', S::RightTee, ' '},
        {U'\u2591', S::Checker, ' '},
        {U'\u2588', S::Block, ' '},
        {U'\u25A0', S::Block, ' '},
        {U'\u25B2', S::UpArrow, ' '},
        {U'\u25BA', S::RightArrow, ' '},
        {U'\u2584', S::None, ' '},
        {U'\u00E9', S::None, '?'},
        {U'\u65E5', S::None, '?'},
        {U'\u2401', S::None, '?'},
        {U'\uFFFD', S::None, '?'},
        {U'\U0001F600', S::None, '?'},
    };
    for (const Case& c : cases) {
        TScreenCell cell{c.ch, 0, 0x07, 1};
        const AsciiGlyph g = AsciiGlyphOf(cell);
        EXPECT_EQ(g.symbol, c.symbol) << std::hex << static_cast<std::uint32_t>(c.ch);
        // The ascii column counts only where there is no symbol; in the other rows it is a filler.
        if (c.symbol == S::None) {
            EXPECT_EQ(g.ascii, c.ascii) << std::hex << static_cast<std::uint32_t>(c.ch);
        }
    }
}

} // namespace
} // namespace tv
