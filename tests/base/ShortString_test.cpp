/*
 * Checks how base::ShortString behaves at its limits: input beyond the capacity is dropped without
 * an error, on construction, assignment, appending and resizing alike. String is the size that
 * holds 255 bytes.
 */
#include "base/ShortString.h"

#include <gtest/gtest.h>

#include <string>

using base::ShortString;
using base::String;

TEST(ShortString, AssignmentKeepsTheFirstNBytes) {
    ShortString<20> nick(std::string(25, 'n') + "tail");
    EXPECT_EQ(nick.size(), 20u);
    EXPECT_EQ(nick.view(), std::string(20, 'n'));

    String line(std::string(300, 'x'));
    EXPECT_EQ(line.size(), 255u);
}

TEST(ShortString, AppendingStopsAtCapacity) {
    ShortString<5> s("abc");
    s += "defg";
    EXPECT_EQ(s.view(), "abcde");
    s += 'z';
    EXPECT_EQ(s.view(), "abcde");
}

TEST(ShortString, ConcatenationYieldsAFullSizeStringCutOnAssignment) {
    const ShortString<20> target("#chat");
    const String joined = "TOPIC " + target;
    EXPECT_EQ(joined.view(), "TOPIC #chat");

    // 250 + 10 bytes make 260, so the last five digits are lost and "01234" remains after the 250
    // letters.
    const String longer = String(std::string(250, 'a')) + "0123456789";
    EXPECT_EQ(longer.size(), 255u);
    EXPECT_EQ(longer.view().substr(250), "01234");

    ShortString<8> cut;
    cut = joined;
    EXPECT_EQ(cut.view(), "TOPIC #c");
}

TEST(ShortString, HoldsArbitraryBytesIncludingNul) {
    // The explicit length of 4 keeps the bytes after the NUL, where a plain literal would end.
    const std::string bytes("a\0b\xff", 4);
    String s(bytes);
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.view(), bytes);
}

TEST(ShortString, EraseRemovesARangeAndIgnoresWhatIsOutside) {
    String s("hello world");
    s.erase(0, 6);
    EXPECT_EQ(s.view(), "world");
    // The count runs past the end and is cut to the two bytes left after "wor".
    s.erase(3, 100);
    EXPECT_EQ(s.view(), "wor");
    s.erase(10, 1);
    EXPECT_EQ(s.view(), "wor");
}

TEST(ShortString, ResizeNeverPassesCapacity) {
    ShortString<4> s;
    s.resize(10);
    EXPECT_EQ(s.size(), 4u);
}
