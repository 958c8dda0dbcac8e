/*
 * Feeds net::LineBuffer chosen byte segments through Append and checks the pieces and counts it
 * hands back. TakeAll drains the buffer into Taken values, so a whole sequence of pieces can be
 * compared with an expected list. CR, LF and CR LF end a line alike, even when the pair is split
 * between two segments. No socket is involved, so the results depend on the order of the calls
 * alone.
 */
#include "net/LineBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using net::LineBuffer;

namespace {

struct Taken {
    std::string text;
    bool complete;
    bool operator==(const Taken&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Taken& t) {
    return os << '"' << t.text << '"' << (t.complete ? " complete" : " partial");
}

// Takes pieces of at most `most` bytes until the buffer needs more data.
std::vector<Taken> TakeAll(LineBuffer& b, std::size_t most = 255) {
    std::vector<Taken> out;
    std::array<char, 255> dest{};
    for (;;) {
        const LineBuffer::Piece p = b.TakeLine(dest, most);
        // An empty line is decided with a count of 0, so the count cannot serve as the stop test.
        if (!p.decided)
            return out;
        out.push_back({std::string(dest.data(), p.count), p.complete});
    }
}

} // namespace

TEST(LineBuffer, LineEndsAcrossSegments) {
    struct Case {
        std::vector<std::string> segments;
        std::vector<Taken> lines;
    };
    const std::vector<Case> cases = {
        {{"one\r\ntwo\n"}, {{"one", true}, {"two", true}}},
        {{"a\r", "\nb\n"}, {{"a", true}, {"b", true}}},
        {{"a\r", "\n", "\r\n"}, {{"a", true}, {"", true}}},
        {{"lone\rnext\n"}, {{"lone", true}, {"next", true}}},
        {{"\n\n"}, {{"", true}, {"", true}}},
        {{"PRIV", "MSG #a", " :hi\r", "\n"}, {{"PRIVMSG #a :hi", true}}},
        {{"half"}, {}},
    };
    for (const Case& c : cases) {
        LineBuffer b(16);
        std::vector<Taken> got;
        // Draining between segments matters: "a\r" yields "a" at once, and the "\n" that opens the
        // next segment must then be dropped as the second half of the pair.
        for (const std::string& s : c.segments) {
            b.Append(s);
            for (const Taken& t : TakeAll(b))
                got.push_back(t);
        }
        EXPECT_EQ(got, c.lines) << "first segment: " << c.segments.front();
    }
}

TEST(LineBuffer, LongLinesComeInPieces) {
    LineBuffer b;
    b.Append(std::string(600, 'x') + "\r\n" + std::string(255, 'y') + "\r\nz\n");
    const std::vector<Taken> got = TakeAll(b);
    ASSERT_EQ(got.size(), 5u);
    // The 600 bytes split into 255 + 255 + 90, and the piece that reaches the CR LF is the
    // complete one.
    EXPECT_EQ(got[0], (Taken{std::string(255, 'x'), false}));
    EXPECT_EQ(got[1], (Taken{std::string(255, 'x'), false}));
    EXPECT_EQ(got[2], (Taken{std::string(90, 'x'), true}));
    EXPECT_EQ(got[3], (Taken{std::string(255, 'y'), true}));
    EXPECT_EQ(got[4], (Taken{"z", true}));
}

TEST(LineBuffer, SmallMostAndZeroMost) {
    LineBuffer b;
    b.Append("abcdef\n");
    std::array<char, 255> dest{};
    LineBuffer::Piece p = b.TakeLine(dest, 4);
    EXPECT_EQ(std::string(dest.data(), p.count), "abcd");
    EXPECT_FALSE(p.complete);
    // A limit of 0 is decided with nothing taken; "ef" still stands before the LF, so the line is
    // not complete.
    p = b.TakeLine(dest, 0);
    EXPECT_TRUE(p.decided);
    EXPECT_EQ(p.count, 0u);
    EXPECT_FALSE(p.complete);
    p = b.TakeLine(dest, 2);
    EXPECT_EQ(std::string(dest.data(), p.count), "ef");
    EXPECT_TRUE(p.complete) << "the line end right after the allowed bytes ends the line";
    EXPECT_EQ(b.Unread(), 0u);
}

TEST(LineBuffer, WaitingCountsOnlyArrivedLines) {
    LineBuffer b(8);
    b.Append("abc\r\nPRIV");
    // "abc" and its CR LF make 5; passing true adds the 4 bytes of the unended "PRIV".
    EXPECT_EQ(b.Waiting(false), 5u);
    EXPECT_EQ(b.Waiting(true), 9u);
    std::array<char, 255> dest{};
    b.TakeLine(dest, 255);
    EXPECT_EQ(b.Waiting(false), 0u) << "half a line is not waiting";
    b.Append("MSG x\r");
    // "PRIVMSG x" is 9 bytes and the CR makes 10: the line counts without waiting for an LF.
    EXPECT_EQ(b.Waiting(false), 10u);
    b.TakeLine(dest, 255);
    b.Append("\n");
    EXPECT_EQ(b.Waiting(false), 0u) << "the late LF of a CR LF is no data";
    b.Append(std::string(254, 'q'));
    EXPECT_EQ(b.Waiting(false), 0u);
    b.Append("q");
    EXPECT_EQ(b.Waiting(false), 255u) << "255 bytes of a line can be read at once";
}

TEST(LineBuffer, RestOfAnUnendedLine) {
    LineBuffer b;
    b.Append("done\npartial");
    std::array<char, 255> dest{};
    b.TakeLine(dest, 255);
    EXPECT_FALSE(b.TakeLine(dest, 255).decided);
    EXPECT_EQ(b.TakeRest(dest, 255), 7u);
    EXPECT_EQ(std::string(dest.data(), 7), "partial");
    EXPECT_EQ(b.Unread(), 0u);
}

TEST(LineBuffer, ManyChunksStayInOrder) {
    LineBuffer b(64);
    std::string expected;
    std::vector<Taken> got;
    for (int i = 0; i < 2000; ++i) {
        const std::string line = "line " + std::to_string(i);
        b.Append(line + (i % 2 ? "\r\n" : "\n"));
        // Draining at every seventh line leaves several lines with both kinds of end queued
        // between drains.
        if (i % 7 == 0)
            for (const Taken& t : TakeAll(b))
                got.push_back(t);
    }
    for (const Taken& t : TakeAll(b))
        got.push_back(t);
    ASSERT_EQ(got.size(), 2000u);
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(got[i], (Taken{"line " + std::to_string(i), true}));
}
