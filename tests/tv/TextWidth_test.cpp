#include "base/TextWidth.h"
#include "tv/DrawBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

struct WidthCase {
    std::string text;
    int width;
};

TEST(TextWidth, CountsCellsNotBytes) {
    const std::vector<WidthCase> cases = {
        {"abc", 3},
        {"h\xC3\xA9llo", 5},     // é is two bytes, one cell
        {"\xE4\xB8\xAD", 2},     // 中 is wide
        {"\xF0\x9F\x98\x80", 2}, // emoji is wide
        {"e\xCC\x81", 1},        // e + combining acute
        {"\xFF\xFE", 2},         // two invalid bytes, one cell each
        {"\xE4\xB8", 2},         // cut sequence: each byte shown
        {"\xC0\xAF", 2},         // overlong form is invalid
        {"\xED\xA0\x80", 3},     // surrogate is invalid
        {"a\x01"
         "b",
         3}, // control shown as a picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::TextWidth(c.text), c.width) << c.text;
}

TEST(TextWidth, BytesThatFitNeverCutsACharacter) {
    const std::string text = "a\xE4\xB8\xAD"
                             "b"; // a 中 b: 1 + 2 + 1 cells
    EXPECT_EQ(base::BytesThatFit(text, 1), 1u);
    EXPECT_EQ(base::BytesThatFit(text, 2), 1u); // 中 does not fit in one remaining cell
    EXPECT_EQ(base::BytesThatFit(text, 3), 4u);
    EXPECT_EQ(base::BytesThatFit(text, 4), 5u);
    EXPECT_EQ(base::BytesThatFit("e\xCC\x81x", 1), 3u); // the mark stays with its letter
}

TEST(TextWidth, StepsOverWholeCharacters) {
    const std::string text = "a\xC3\xA9\xE4\xB8\xAD";
    EXPECT_EQ(base::NextCharStart(text, 0), 1u);
    EXPECT_EQ(base::NextCharStart(text, 1), 3u);
    EXPECT_EQ(base::NextCharStart(text, 3), 6u);
    EXPECT_EQ(base::PrevCharStart(text, 6), 3u);
    EXPECT_EQ(base::PrevCharStart(text, 3), 1u);
    EXPECT_EQ(base::PrevCharStart(text, 1), 0u);
    EXPECT_EQ(base::PrevCharStart("a\x80\x80", 3), 2u); // stray continuation bytes stand alone
}

// Nothing that arrives as text may reach a cell as a control character.
TEST(DrawBuffer, ControlBytesBecomeVisibleGlyphs) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    all += "\xC2\x85\xC2\x9B"; // C1 controls NEL and CSI in valid UTF-8
    TDrawBuffer buffer;
    const int cells = buffer.MoveStr(0, all, 0x07);
    ASSERT_GT(cells, 0);
    for (int i = 0; i < cells; ++i) {
        const char32_t ch = buffer[i].ch;
        EXPECT_FALSE(ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch <= 0x9F)) << "cell " << i;
    }
    EXPECT_EQ(buffer[0x1B].ch, U'\u241B'); // ESC shows as the escape picture
    EXPECT_EQ(buffer[0x7F].ch, U'\u2421');
    EXPECT_EQ(buffer[0x80].ch, U'\uFFFD');
}

TEST(DrawBuffer, WideCharacterTakesTwoCellsAndNeverStraddlesTheEnd) {
    TDrawBuffer b;
    EXPECT_EQ(b.MoveStr(0,
                        "a\xE4\xB8\xAD"
                        "b",
                        0x07),
              4);
    EXPECT_EQ(b[1].ch, U'中');
    EXPECT_EQ(b[1].width, 2);
    EXPECT_EQ(b[2].width, 0);
    EXPECT_EQ(b[3].ch, U'b');

    TDrawBuffer narrow;
    EXPECT_EQ(narrow.MoveStr(0, "a\xE4\xB8\xAD", 0x07, 2), 1); // only "a" fits in 2 cells
    EXPECT_EQ(narrow[1].ch, U' ');
}

TEST(DrawBuffer, MoveCStrHighlightsHotLetters) {
    TDrawBuffer b;
    EXPECT_EQ(b.MoveCStr(0, "E~x~it", 0x7470), 4);
    EXPECT_EQ(b[0].attr, 0x70);
    EXPECT_EQ(b[1].ch, U'x');
    EXPECT_EQ(b[1].attr, 0x74);
    EXPECT_EQ(b[2].attr, 0x70);
}

} // namespace
} // namespace tv
