#include "base/TextUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace base {
namespace {

using base::String;

// Replaces every `from` in `s` by `to`.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Plain ASCII text is cut by a shorter path than other text. U+00E9 takes one column as 'x'
// does, so a text with every 'x' turned into it must be cut in the same places by the general
// path: the pieces, turned back, must be the same.
TEST(WrapCutAscii, CutsPlainTextWhereOtherOneColumnTextIsCut) {
    std::mt19937 random(11);
    const std::string letters = "xxab  ";
    for (int round = 0; round < 3000; ++round) {
        std::string text = "x";
        const int length = static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i)
            text += letters[random() % letters.size()];
        const int width = 1 + static_cast<int>(random() % 40);
        String ascii(text);
        String accented(Replace(text, "x", "\xC3\xA9"));
        int guard = 0;
        while (!ascii.empty() && ++guard < 200) {
            SCOPED_TRACE(text + " / " + std::to_string(width));
            const String piece = WrapCut(ascii, width);
            const String other = WrapCut(accented, width);
            ASSERT_EQ(piece.str(), Replace(other.str(), "\xC3\xA9", "x"));
            ASSERT_EQ(ascii.str(), Replace(accented.str(), "\xC3\xA9", "x"));
        }
        EXPECT_TRUE(accented.empty());
    }
}

} // namespace
} // namespace base
