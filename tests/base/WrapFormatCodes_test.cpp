#include "base/TextUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

// Formatting codes are drawn as styles, so a line is wrapped by the columns of its text alone.
TEST(WrapFormatCodes, CodesTakeNoColumnsWhenWrapping) {
    struct Case {
        std::string text;
        int width;
        std::string piece, rest;
    };
    const Case cases[] = {
        {"\x02"
         "aaaa\x02 bbbb",
         9,
         "\x02"
         "aaaa\x02 bbbb",
         ""},
        {"\x03"
         "04,12abcd",
         4,
         "\x03"
         "04,12abcd",
         ""},
        {"\x04"
         "FF0000abc def",
         7,
         "\x04"
         "FF0000abc def",
         ""},
        {"\x03"
         "4ab cd\x03 ef",
         5,
         "\x03"
         "4ab cd\x03",
         "ef"},
        {"abcdef\x02", 6, "abcdef\x02", ""},
        // Other control codes are drawn as one glyph each and count.
        {"\x01"
         "aaa bbb",
         7,
         "\x01"
         "aaa",
         "bbb"},
    };
    for (const Case& c : cases) {
        base::String s(c.text);
        const base::String piece = WrapCut(s, c.width);
        EXPECT_EQ(piece.str(), c.piece) << testing::PrintToString(c.text);
        EXPECT_EQ(s.str(), c.rest) << testing::PrintToString(c.text);
    }
}

} // namespace
} // namespace base
