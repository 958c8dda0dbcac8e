/*
 * Checks how formatting codes in a chat line are parsed, measured, stripped and detected, and how
 * colour numbers map to palette indexes. Most tests walk a table of cases. For the parser,
 * `RunsOf` gathers the pieces of text between codes, each with the state in force there, into
 * `TextRun` values that can be compared and printed as a whole. Code bytes are written as hex
 * escapes, and the literals are split after them where the next character is itself a hex digit,
 * since the escape would otherwise swallow it.
 */
#include "base/FormatCodes.h"
#include "base/FormatColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

// A run as the test writes it: text, flags, colours (kind None unless given).
struct TextRun {
    // The defaults mean "no style, no colours", so a case lists only what differs: {"b", fmtBold}
    // is bold text in default colours. Equality compares all four members, so a stray flag or
    // colour fails the test too.
    std::string text;
    std::uint8_t flags = 0;
    FormatColor fg{};
    FormatColor bg{};
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::ostream& operator<<(std::ostream& os, const TextRun& r) {
    // The flags and kinds are cast to `int` so that they print as numbers; a `uint8_t` would be
    // written as a raw character. GoogleTest picks up this operator to show runs that do not
    // match.
    return os << "{\"" << r.text << "\" flags " << int(r.flags) << " fg " << int(r.fg.kind) << ":"
              << r.fg.value << " bg " << int(r.bg.kind) << ":" << r.bg.value << "}";
}

std::vector<TextRun> RunsOf(std::string_view text) {
    std::vector<TextRun> out;
    FormatRuns runs(text);
    std::string_view run;
    // One state object is passed to every `Next` call and read after each, so an entry records the
    // styles and colours as they stand for that run. The text is a view, so it is copied into the
    // entry.
    FormatState state;
    while (runs.Next(run, state))
        out.push_back(TextRun{std::string(run), state.flags, state.fg, state.bg});
    return out;
}

constexpr FormatColor N(std::uint32_t n) {
    return {FormatColor::Number, n};
}
constexpr FormatColor Rgb(std::uint32_t v) {
    return {FormatColor::Rgb, v};
}

TEST(FormatCodes, RunsAndTheirStates) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<TextRun> runs;
    };
    // Codes with no text after them give no run: "only codes" expects an empty list. Style codes
    // toggle and add up, while colours replace each other. In "foreground alone keeps the
    // background", 4,1 and then 9 gives 9 on 1, whereas a bare colour code drops both colours. A
    // bare or too short hex code likewise ends the colours, and its digits stay as text.
    const Case cases[] = {
        {"plain", "hello", {{"hello"}}},
        {"bold toggles",
         "a\x02"
         "b\x02"
         "c",
         {{"a"}, {"b", fmtBold}, {"c"}}},
        {"unterminated bold runs to the end",
         "\x02"
         "bold",
         {{"bold", fmtBold}}},
        {"styles add up",
         "\x1D"
         "i\x1F"
         "u\x1E"
         "s\x11"
         "m\x16"
         "r",
         {{"i", fmtItalic},
          {"u", fmtItalic | fmtUnderline},
          {"s", fmtItalic | fmtUnderline | fmtStrike},
          {"m", fmtItalic | fmtUnderline | fmtStrike | fmtMonospace},
          {"r", fmtItalic | fmtUnderline | fmtStrike | fmtMonospace | fmtReverse}}},
        {"reset ends everything",
         "\x02\x03"
         "4a\x0F"
         "b",
         {{"a", fmtBold, N(4)}, {"b"}}},
        {"one-digit colour",
         "\x03"
         "4red",
         {{"red", 0, N(4)}}},
        {"two-digit colour",
         "\x03"
         "04red",
         {{"red", 0, N(4)}}},
        {"a third digit is text",
         "\x03"
         "123x",
         {{"3x", 0, N(12)}}},
        {"extended colour",
         "\x03"
         "52x",
         {{"x", 0, N(52)}}},
        {"foreground and background",
         "\x03"
         "4,12x",
         {{"x", 0, N(4), N(12)}}},
        {"one-digit background",
         "\x03"
         "04,2x",
         {{"x", 0, N(4), N(2)}}},
        {"comma not followed by a digit is text",
         "\x03"
         "4,x",
         {{",x", 0, N(4)}}},
        {"comma at the end of the line",
         "\x03"
         "4,",
         {{",", 0, N(4)}}},
        {"comma without foreground is text", "\x03,5x", {{",5x"}}},
        {"bare colour code ends colours",
         "\x03"
         "4,1a\x03"
         "b",
         {{"a", 0, N(4), N(1)}, {"b"}}},
        {"foreground alone keeps the background",
         "\x03"
         "4,1a\x03"
         "9b",
         {{"a", 0, N(4), N(1)}, {"b", 0, N(9), N(1)}}},
        {"99 is the default colour",
         "\x03"
         "99,4x",
         {{"x", 0, {}, N(4)}}},
        {"codes at the end of a line",
         "end\x02\x03"
         "4\x03",
         {{"end"}}},
        {"only codes",
         "\x02\x03"
         "12,4\x0F",
         {}},
        {"hex colours",
         "\x04"
         "FF8000,00ff00x",
         {{"x", 0, Rgb(0xFF8000), Rgb(0x00FF00)}}},
        {"hex foreground alone",
         "\x04"
         "0000ffx",
         {{"x", 0, Rgb(0x0000FF)}}},
        {"short hex is text after a reset",
         "\x03"
         "4a\x04"
         "FF00x",
         {{"a", 0, N(4)}, {"FF00x"}}},
        {"hex comma without colour is text",
         "\x04"
         "123456,zz",
         {{",zz", 0, Rgb(0x123456)}}},
        {"codes between wide characters",
         "\xE6\x97\xA5\x02\xE6\x9C\xAC",
         {{"\xE6\x97\xA5"}, {"\xE6\x9C\xAC", fmtBold}}},
        // A code byte can never be part of a UTF-8 sequence: the halves stay apart as the
        // invalid bytes they are.
        {"code inside a character's bytes", "\xE6\x02\x97\xA5", {{"\xE6"}, {"\x97\xA5", fmtBold}}},
        {"other controls are text",
         "a\x01"
         "b\x07",
         {{"a\x01"
           "b\x07"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunsOf(c.text), c.runs) << c.name;
}

TEST(FormatCodes, CodeLengthsCoverTheirDigits) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    // The length includes the code byte itself: "12,34" after it gives 1 + 2 + 1 + 2 = 6, and two
    // hex colours give 1 + 6 + 1 + 6 = 14. A comma counts only when a valid background follows, so
    // "1," gives 2. A hex code needs six hex digits; with five, or with a "g" among them, just the
    // code byte is taken. Zero means that no code stands at that position.
    const Case cases[] = {
        {"\x02", 1},
        {"\x03", 1},
        {"\x03"
         "1",
         2},
        {"\x03"
         "12",
         3},
        {"\x03"
         "123",
         3},
        {"\x03"
         "1,",
         2},
        {"\x03"
         "1,2",
         4},
        {"\x03"
         "12,34",
         6},
        {"\x03"
         "12,345",
         6},
        {"\x04"
         "abcdef",
         7},
        {"\x04"
         "abcde",
         1},
        {"\x04"
         "abcdef,012345",
         14},
        {"\x04"
         "abcdeg",
         1},
        {"a", 0},
        {"\x01", 0},
        {"\x7F", 0},
    };
    // `PrintToString` escapes the control bytes, which would otherwise be invisible in the failure
    // message.
    for (const Case& c : cases)
        EXPECT_EQ(FormatCodeLength(c.text, 0), c.length) << testing::PrintToString(c.text);
}

TEST(FormatCodes, StripLeavesTheText) {
    std::string out;
    // The colour code takes "04,1" and stops at the "r" of "red", and the hex code takes exactly
    // six F's before "white". The blanks between the words are ordinary text and survive.
    StripFormatCodes("\x02"
                     "bold\x02 \x03"
                     "04,1red\x03 \x04"
                     "FFFFFFwhite\x0F!",
                     out);
    EXPECT_EQ(out, "bold red white!");
}

// The scan goes eight bytes at a time: a code is found at every place in lines of every length
// up to three words, and the other control bytes, DEL and UTF-8 (bytes from 0x80) are no code.
TEST(FormatCodes, FoundAnywhereInALine) {
    const std::string text = "caf\xC3\xA9 \xE6\x97\xA5 and more text"; // 23 bytes
    const std::string codes = "\x02\x03\x04\x0F\x11\x16\x1D\x1E\x1F";
    // 0x07, 0x0A and 0x1B lie between the lowest and highest code values, so a plain range check
    // would wrongly report them.
    const std::string others = "\x01\x07\x0A\x1B\x7F\xA0\xFF";
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const std::string plain = text.substr(0, length);
        EXPECT_FALSE(HasFormatCodes(plain)) << length;
        // The range includes `length` itself, so the byte is also appended at the end, and the
        // empty line gets one try. With the inserted byte the longest line is 24 bytes, exactly
        // three words.
        for (std::size_t at = 0; at <= length; ++at) {
            for (const char code : codes) {
                // Each try starts from a fresh copy, so the line never holds more than the one
                // inserted byte.
                std::string line = plain;
                line.insert(at, 1, code);
                EXPECT_TRUE(HasFormatCodes(line)) << int(code) << " at " << at << " of " << length;
            }
            for (const char other : others) {
                std::string line = plain;
                line.insert(at, 1, other);
                EXPECT_FALSE(HasFormatCodes(line))
                    << int(other) << " at " << at << " of " << length;
            }
        }
    }
}

TEST(FormatColors, NumbersMapToTheSharedColourSet) {
    struct Case {
        std::uint32_t number;
        int index;
    };
    // The numbers are not palette indexes themselves: 0 maps to 15 and 1 to 0. From 99 on the
    // answer is -1, no index: 99 stands for the default colour and 100 is past the last number.
    const Case cases[] = {{0, 15},   {1, 0},   {2, 4},    {4, 9},   {5, 1},
                          {7, 3},    {8, 11},  {14, 8},   {15, 7},  {16, 52},
                          {52, 196}, {88, 16}, {98, 231}, {99, -1}, {100, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatColorIndex(c.number), c.index) << c.number;
}

} // namespace
} // namespace base
