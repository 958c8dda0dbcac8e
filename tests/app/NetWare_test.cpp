/*
 * Tests the NetWare lookups against a fake shell: the bytes of each request, the decoding of
 * replies, and the empty results after a failure or without NetWare. The fixture installs the
 * fake; a test then sets its reply image or completion code, calls a lookup and inspects both the
 * result and the buffers the fake recorded. The replies are built at fixed offsets, so the two
 * reply helpers and the expected requests together describe the layout the lookups must keep to.
 */
#include "app/NetWare.h"
#include "app/NetWareShell.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace app;

// A NetWare shell that records what it is asked and answers from a prepared reply image.
class FakeShell final : public NetWareShell {
public:
    // Not zero, because 0 is the answer expected where there is no NetWare.
    std::uint8_t connection = 7;
    // Zero is success; a test sets another value to make every request fail.
    std::uint8_t completion = 0;
    std::vector<std::uint8_t> replyImage; // copied over the reply's start, when set
    std::vector<std::uint8_t> request;
    // The reply buffer as the caller prepared it, before the fake writes its answer there.
    std::vector<std::uint8_t> replyAsPassed;
    int requests = 0;

    std::uint8_t ConnectionNumber() override { return connection; }
    std::uint8_t BinderyRequest(std::span<const std::uint8_t> req,
                                std::span<std::uint8_t> reply) override {
        ++requests;
        // Copied, because the spans refer to buffers of the caller that may be gone when the test
        // looks at them.
        request.assign(req.begin(), req.end());
        // Has to come before the next step, which overwrites the start of the same buffer.
        replyAsPassed.assign(reply.begin(), reply.end());
        // The smaller of the two sizes keeps the copy inside both buffers; an empty image leaves
        // the reply as it was passed. The image is copied even when the completion code reports a
        // failure.
        std::copy_n(replyImage.begin(), std::min(replyImage.size(), reply.size()), reply.begin());
        return completion;
    }
};

class NetWareTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    void SetUp() override { installNetWareShell(&shell); }

    // A Get Connection Information reply with the given ID bytes and name field.
    static std::vector<std::uint8_t> ConnectionReply(std::array<std::uint8_t, 4> id,
                                                     const std::string& name) {
        // The zeros end any name shorter than its field, which has 48 bytes from offset 8 to 55. A
        // longer name would run into the bytes behind it.
        std::vector<std::uint8_t> r(ConnectionInfoReplySize, 0);
        r[0] = 62;
        std::copy(id.begin(), id.end(), r.begin() + 2);
        r[6] = 0x00, r[7] = 0x01;
        std::copy(name.begin(), name.end(), r.begin() + 8);
        r[56] = 0x5A; // login time bytes, which must not leak into the name
        return r;
    }
    static std::vector<std::uint8_t> PropertyReply(const std::string& value) {
        std::vector<std::uint8_t> r(PropertyReplySize, 0);
        r[0] = 130;
        // The value field has 128 bytes, from offset 2 to 129, so `value` must not be longer than
        // that.
        std::copy(value.begin(), value.end(), r.begin() + 2);
        r[130] = 0x00;
        r[131] = 0xFF;
        return r;
    }

    FakeShell shell;
};

TEST(NetWareHost, LinuxHasNoNetWare) {
    EXPECT_EQ(GetConnectionNumber(), 0);
    // Filled beforehand to show that the outputs are emptied and not just left alone.
    base::String id = "x", login = "y";
    GetConnectionInfo(1, id, login);
    EXPECT_TRUE(id.empty());
    EXPECT_TRUE(login.empty());
    EXPECT_TRUE(ReadIdentification("anyone").empty());
}

TEST_F(NetWareTest, ConnectionNumberComesFromTheShell) {
    EXPECT_EQ(GetConnectionNumber(), 7);
}

TEST_F(NetWareTest, ConnectionInfoBuffersByteForByte) {
    shell.replyImage = ConnectionReply({0x00, 0x1B, 0xC2, 0xFE}, "JSMITH");
    base::String id, login;
    GetConnectionInfo(9, id, login);

    // The first two bytes are the length, low byte first: 2 counts the bytes that follow, 0x16 and
    // the connection number 9.
    EXPECT_EQ(shell.request, (std::vector<std::uint8_t>{2, 0, 0x16, 9}));
    ASSERT_EQ(shell.replyAsPassed.size(), ConnectionInfoReplySize);
    // The caller has to fill in the length of the reply buffer before the request, not only read
    // it afterwards.
    EXPECT_EQ(shell.replyAsPassed[0], 62);
    EXPECT_EQ(shell.replyAsPassed[1], 0);
    // A first ID byte of zero still gives two digits; the caller strips leading zeros.
    EXPECT_EQ(id.str(), "001BC2FE");
    EXPECT_EQ(login.str(), "JSMITH");
}

TEST_F(NetWareTest, LoginNameFillingTheWholeFieldIsTakenWhole) {
    // A name of 48 characters leaves no zero in its field. The next byte, at 8 + 48 = 56, is 0x5A,
    // the letter Z, so reading one byte too far would add a Z.
    const std::string name48(48, 'N');
    shell.replyImage = ConnectionReply({1, 2, 3, 4}, name48);
    base::String id, login;
    GetConnectionInfo(1, id, login);
    EXPECT_EQ(login.str(), name48);
    EXPECT_EQ(id.str(), "01020304");
}

TEST_F(NetWareTest, FailedRequestsLeaveEveryOutputEmpty) {
    shell.completion = 0xFC;
    // The reply holds good data, so a lookup that ignored the completion code would return JSMITH
    // and fail here.
    shell.replyImage = ConnectionReply({1, 2, 3, 4}, "JSMITH");
    base::String id = "old", login = "old";
    GetConnectionInfo(1, id, login);
    EXPECT_TRUE(id.empty());
    EXPECT_TRUE(login.empty());

    // The completion code set above still applies to this second lookup.
    shell.replyImage = PropertyReply("John Smith");
    base::String value = "old";
    ReadPropertyValue("JSMITH", "IDENTIFICATION", value);
    EXPECT_TRUE(value.empty());
}

TEST_F(NetWareTest, ReadPropertyRequestByteForByte) {
    shell.replyImage = PropertyReply("John Smith");
    EXPECT_EQ(ReadIdentification("JSMITH").str(), "John Smith");

    std::vector<std::uint8_t> expected(PropertyRequestSize, 0);
    expected[0] = 69; // covers the two filler bytes too
    expected[2] = 0x3D;
    expected[3] = 0x00, expected[4] = 0x01;
    // The size of the name field and not of the name: JSMITH has 6 letters, and zeros fill the
    // rest up to offset 6 + 47 = 53.
    expected[5] = 47;
    const std::string name = "JSMITH";
    std::copy(name.begin(), name.end(), expected.begin() + 6);
    expected[53] = 1;
    // Again the length of the text that follows: IDENTIFICATION has 14 letters and ends at offset
    // 55 + 14 = 69.
    expected[54] = 14;
    const std::string prop = "IDENTIFICATION";
    std::copy(prop.begin(), prop.end(), expected.begin() + 55);
    EXPECT_EQ(shell.request, expected);

    ASSERT_EQ(shell.replyAsPassed.size(), PropertyReplySize);
    EXPECT_EQ(shell.replyAsPassed[0], 130);
    EXPECT_EQ(shell.replyAsPassed[1], 0);
    // The value area must be passed in cleared, from offset 2 to 129.
    EXPECT_TRUE(std::all_of(shell.replyAsPassed.begin() + 2, shell.replyAsPassed.begin() + 130,
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(shell.replyAsPassed[130], 1);
    EXPECT_EQ(shell.replyAsPassed[131], 0);
}

TEST_F(NetWareTest, LongNamesAreCutToTheirFields) {
    // Fifty characters, with the letters changing right after the 47th, so a cut at any other
    // place shows up.
    const std::string longName = std::string(47, 'A') + "BCD";
    base::String value;
    ReadPropertyValue(longName, "IDENTIFICATIONXYZ", value);
    ASSERT_EQ(shell.request.size(), PropertyRequestSize);
    EXPECT_EQ(shell.request[5], 47);
    EXPECT_EQ(std::string(shell.request.begin() + 6, shell.request.begin() + 53),
              std::string(47, 'A'));
    EXPECT_EQ(shell.request[53], 1);
    EXPECT_EQ(shell.request[54], 14);
    EXPECT_EQ(std::string(shell.request.begin() + 55, shell.request.begin() + 69),
              "IDENTIFICATION");
    // The property name has 17 letters, and its last three, XYZ, must not spill into the bytes
    // behind the field.
    EXPECT_EQ(shell.request[69], 0);
    EXPECT_EQ(shell.request[70], 0);
}

TEST_F(NetWareTest, PropertyValueLengths) {
    // With 127 characters a zero still follows inside the field; with 128 only the size of the
    // field ends the value. A zero in the middle ends it early, and the explicit length 9 is what
    // gets that zero into the test string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(127, 'v'), std::string(127, 'v')},
        {std::string(128, 'w'), std::string(128, 'w')},
        {std::string("Ann\0Other", 9), "Ann"},
        {"", ""},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(expected.size());
        shell.replyImage = PropertyReply(stored);
        EXPECT_EQ(ReadIdentification("X").str(), expected);
    }
}

TEST(NetWareHex, HexByteIsTwoUpperCaseDigits) {
    // 0x0A and 0xA0 would reveal swapped digits or a lost leading zero.
    const std::vector<std::pair<std::uint8_t, std::string>> cases = {
        {0x00, "00"}, {0x0A, "0A"}, {0xA0, "A0"}, {0x7F, "7F"}, {0xFF, "FF"}, {0xC2, "C2"}};
    for (const auto& [b, text] : cases)
        EXPECT_EQ(HexByte(b).str(), text);
}

} // namespace
