#include "base/AsciiScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each boundary byte at every place within and past the eight-byte words, in a text of plain
// letters: the prefix ends there exactly, and a control byte is found wherever it stands.
TEST(AsciiScan, EveryBoundaryByteAtEveryPlace) {
    struct Byte {
        unsigned char value;
        bool printable;
        bool control;
    };
    const Byte bytes[] = {
        {0x00, false, true},  {0x01, false, true},  {0x1F, false, true},
        {0x20, true, false},  {0x7E, true, false},  {0x7F, false, false},
        {0x80, false, false}, {0xC3, false, false}, {0xFF, false, false},
    };
    for (const Byte& b : bytes) {
        for (std::size_t at = 0; at < 27; ++at) {
            std::string text(27, 'a');
            text[at] = static_cast<char>(b.value);
            SCOPED_TRACE(testing::Message() << "byte " << int(b.value) << " at " << at);
            EXPECT_EQ(base::PrintableAsciiPrefix(text), b.printable ? text.size() : at);
            EXPECT_EQ(base::HasControlByte(text), b.control);
        }
    }
}

// A byte that carries or borrows into the next in the word arithmetic must not hide a later
// unprintable byte, nor make an earlier printable one count as the end.
TEST(AsciiScan, NeighbouringBytesDoNotMaskEachOther) {
    EXPECT_EQ(base::PrintableAsciiPrefix("abc\xFF\x7F"
                                         "defgh"),
              3U);
    EXPECT_EQ(base::PrintableAsciiPrefix("abcdefg\xFF"
                                         "\x1F"
                                         "bcdefgh"),
              7U);
    EXPECT_EQ(base::PrintableAsciiPrefix(std::string("ab\0cdefghij", 11)), 2U);
    EXPECT_TRUE(base::HasControlByte("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x1F"));
    EXPECT_FALSE(base::HasControlByte("\xFF\x80\x20\x7F\xFF\x80\x20\x7F\xFF\x80"));
    EXPECT_EQ(base::PrintableAsciiPrefix(""), 0U);
    EXPECT_FALSE(base::HasControlByte(""));
}

} // namespace
