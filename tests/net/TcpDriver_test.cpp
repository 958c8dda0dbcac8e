/*
 * Checks the calling side of the driver interface against handlers placed in the vector table,
 * without any sockets. A test sets the handler's answer, makes a Tcp or Udp call, then compares
 * the registers that the handler received and the results that came back. The vector table,
 * TcpDriverInt, DriverInfo and DriverRegs outlive a single call and are shared, so the order of
 * calls within a test matters. The last two tests check tick deadlines on a fake clock.
 */
#include "TestSupport.h"

#include "net/TcpDriver.h"
#include "platform/TickTimer.h"
#include "platform/VectorTable.h"
#include "support/FakeClock.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace net;

namespace {

// A handler that records the registers of every call and answers as the test says.
class RecordingHandler : public platform::InterruptHandler {
public:
    explicit RecordingHandler(std::vector<std::uint8_t> entry) : entry_(std::move(entry)) {}
    static RecordingHandler Signed() {
        // The search expects the text TCP_DRVR from byte 3 on; the same text at byte 0 is not
        // accepted, as a test below shows.
        return RecordingHandler({0xEB, 0x09, 0x90, 'T', 'C', 'P', '_', 'D', 'R', 'V', 'R'});
    }

    std::span<const std::uint8_t> EntryBytes() const override { return entry_; }
    void Interrupt(platform::Registers& regs) override {
        // The copy is taken before answer runs, so calls holds what the caller passed in. The
        // answer then changes regs in place, and that is what the caller gets back.
        calls.push_back(regs);
        if (answer)
            answer(regs);
    }

    // A further call may move the elements, so take references into this list only after the last
    // call.
    std::vector<platform::Registers> calls;
    std::function<void(platform::Registers&)> answer;

private:
    std::vector<std::uint8_t> entry_;
};

class DriverInterface : public ::testing::Test, protected support::CleanProgramState {
protected:
    // Installs the handler at 0x60 as the found driver.
    void UseDriver(RecordingHandler& h) {
        // Answers only the identify call. Tests replace this answer once the driver is found.
        h.answer = [this](platform::Registers& r) {
            if (r.AH() == fnIdentify) {
                r.SetAL(0);
                r.EsDi = &info_;
            }
        };
        platform::Vectors().Set(0x60, &h);
        ASSERT_TRUE(FindTcpDriver());
        // Drops the identify call, so calls[0] is the first call that the test itself makes. The
        // table keeps a pointer to h, which must therefore live as long as it is in use.
        h.calls.clear();
    }

    nettest::CapturedConsole console_;
    TDriverInfo info_;
};

// An al of 0 accepts the identify call; 0xFF refuses it. Other functions pass through unchanged.
void AnswerIdentify(platform::Registers& r, std::uint8_t al, void* info) {
    if (r.AH() == fnIdentify) {
        r.SetAL(al);
        r.EsDi = info;
    }
}

} // namespace

TEST_F(DriverInterface, NoDriverWritesTheMessageOnItsOwnLine) {
    EXPECT_FALSE(FindTcpDriver());
    EXPECT_FALSE(TcpDriverFound);
    EXPECT_EQ(console_.Text(), "Error - TCP not loaded\n");
}

TEST_F(DriverInterface, LowestSignedVectorThatAnswersWins) {
    RecordingHandler low = RecordingHandler::Signed(), high = RecordingHandler::Signed();
    TDriverInfo lowInfo, highInfo;
    low.answer = [&](platform::Registers& r) { AnswerIdentify(r, 0, &lowInfo); };
    high.answer = [&](platform::Registers& r) { AnswerIdentify(r, 0, &highInfo); };
    platform::Vectors().Set(0x62, &low);
    platform::Vectors().Set(0x65, &high);

    // The search runs upward from 0x60 and stops at the first handler that accepts, so the one at
    // 0x65 is not even called.
    ASSERT_TRUE(FindTcpDriver());
    EXPECT_EQ(TcpDriverInt, 0x62);
    EXPECT_EQ(DriverInfo, &lowInfo);
    ASSERT_EQ(low.calls.size(), 1u);
    // AL goes in as 0xFF, the value that counts as a refusal, so a handler that leaves the
    // registers alone is not taken for a driver.
    EXPECT_EQ(low.calls[0].AX, 0x00FF);
    EXPECT_TRUE(high.calls.empty());
    EXPECT_EQ(console_.Text(), "");
}

TEST_F(DriverInterface, VectorThatDoesNotAnswerIdentifyIsPassedOver) {
    RecordingHandler low = RecordingHandler::Signed(), high = RecordingHandler::Signed();
    TDriverInfo highInfo;
    low.answer = [&](platform::Registers& r) { AnswerIdentify(r, 0xFF, nullptr); };
    high.answer = [&](platform::Registers& r) { AnswerIdentify(r, 0, &highInfo); };
    platform::Vectors().Set(0x62, &low);
    platform::Vectors().Set(0x65, &high);

    ASSERT_TRUE(FindTcpDriver());
    EXPECT_EQ(TcpDriverInt, 0x65);
    EXPECT_EQ(DriverInfo, &highInfo);
    EXPECT_EQ(low.calls.size(), 1u);
}

TEST_F(DriverInterface, HandlersWithoutTheSignatureAreNeverCalled) {
    // Entry bytes shorter than the signature's place must not be read past (the sanitizer
    // build catches it), and a wrong signature or one out of place is no driver.
    RecordingHandler tooShort({0xEB, 0x09, 0x90, 'T', 'C'});
    RecordingHandler wrongText({0xEB, 0x09, 0x90, 'T', 'C', 'P', '_', 'D', 'R', 'V', 'X'});
    RecordingHandler atOffsetZero({'T', 'C', 'P', '_', 'D', 'R', 'V', 'R', 0, 0, 0});
    RecordingHandler outOfRange = RecordingHandler::Signed();
    platform::Vectors().Set(0x60, &tooShort);
    platform::Vectors().Set(0x61, &wrongText);
    platform::Vectors().Set(0x7F, &atOffsetZero);
    // 0x80 and 0x5F lie just outside the range at either end. One handler serves both, so its
    // empty call list covers the two.
    platform::Vectors().Set(0x80, &outOfRange);
    platform::Vectors().Set(0x5F, &outOfRange);

    EXPECT_FALSE(FindTcpDriver());
    EXPECT_TRUE(tooShort.calls.empty());
    EXPECT_TRUE(wrongText.calls.empty());
    EXPECT_TRUE(atOffsetZero.calls.empty());
    EXPECT_TRUE(outOfRange.calls.empty());
    EXPECT_EQ(console_.Text(), "Error - TCP not loaded\n");
}

TEST_F(DriverInterface, DriverAtTheLastVectorIsFound) {
    RecordingHandler last = RecordingHandler::Signed();
    // The info pointer is null, yet the driver is accepted: AL alone decides.
    last.answer = [](platform::Registers& r) { AnswerIdentify(r, 0, nullptr); };
    platform::Vectors().Set(0x7F, &last);
    EXPECT_TRUE(FindTcpDriver());
    EXPECT_EQ(TcpDriverInt, 0x7F);
}

TEST_F(DriverInterface, DriverInfoFieldsByOffset) {
    TDriverInfo info;
    info.Bytes[12] = 192;
    info.Bytes[13] = 168;
    info.Bytes[14] = 1;
    info.Bytes[15] = 2;
    const char domains[] = "alpha,beta";
    // The domain list is a length byte at offset 32 and the text from 33 on. sizeof counts the
    // closing null as well, so one is taken off, which leaves 10.
    info.Bytes[32] = sizeof domains - 1;
    std::memcpy(&info.Bytes[33], domains, sizeof domains - 1);
    EXPECT_EQ(info.NameServer(), (IpAddress{192, 168, 1, 2}));
    EXPECT_EQ(info.Domains().view(), "alpha,beta");
}

TEST_F(DriverInterface, OpenPassesItsRegistersAndKeepsTheResults) {
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    // The driver returns the handle in BX, the local port in AX and the result code in DL.
    h.answer = [](platform::Registers& r) {
        r.BX = 7;
        r.AX = 40000;
        r.SetDL(0);
    };
    TSocketRec rec;
    EXPECT_TRUE(TcpOpen({192, 168, 1, 2}, 0, 6667, 0, rec));
    ASSERT_EQ(h.calls.size(), 1u);
    const platform::Registers& in = h.calls[0];
    EXPECT_EQ(in.AH(), 0x10);
    EXPECT_EQ(in.AL(), 0);
    EXPECT_EQ(in.BX, 0);
    EXPECT_EQ(in.CX, 6667);
    // The open's time-out, 30 seconds at 18.2 ticks each: 546.
    EXPECT_EQ(in.DX, 546);
    // The address goes in two octets per register, the first of each pair in the low byte: 192 is
    // 0xC0 and 168 is 0xA8, so DI is 0xA8C0. In the same way 1 and 2 give 0x0201 in SI.
    EXPECT_EQ(in.DI, 0xA8C0);
    EXPECT_EQ(in.SI, 0x0201);
    EXPECT_EQ(rec.Handle, 7);
    EXPECT_EQ(rec.LocalPort, 40000);
    // The answer does not give the remote port; the open stores the one it was asked for.
    EXPECT_EQ(rec.RemotePort, 6667);
    EXPECT_EQ(rec.ResultCode, 0);
}

TEST_F(DriverInterface, FailedOpenClosesOnlyAHandleItWasGiven) {
    struct Case {
        std::uint16_t handle;
        bool closes;
    };
    // 0xFFFF stands for no handle, so there is nothing to close. With handle 3 the driver did hand
    // something out, and the failed open has to release it.
    for (const Case c : {Case{0xFFFF, false}, Case{3, true}}) {
        RecordingHandler h = RecordingHandler::Signed();
        UseDriver(h);
        h.answer = [&](platform::Registers& r) {
            if (r.AH() == fnTcpOpen) {
                r.BX = c.handle;
                r.SetDL(9);
            } else {
                r.SetDL(0);
            }
        };
        TSocketRec rec;
        EXPECT_FALSE(TcpOpen({10, 0, 0, 1}, 0, 6667, 0, rec));
        ASSERT_EQ(h.calls.size(), c.closes ? 2u : 1u) << "handle " << c.handle;
        if (c.closes) {
            EXPECT_EQ(h.calls[1].AH(), 0x11);
            EXPECT_EQ(h.calls[1].AL(), 0);
            EXPECT_EQ(h.calls[1].BX, 3);
            EXPECT_EQ(h.calls[1].DX, 546);
            // The close stores its own result over the 9 from the open. TcpOpen still returns
            // false, so a caller should go by that value.
            EXPECT_EQ(rec.ResultCode, 0); // the close's code
        } else {
            EXPECT_EQ(rec.ResultCode, 9);
        }
        // The handler ends with this pass of the loop, so its pointer has to leave the table
        // first.
        platform::Vectors().Clear();
    }
}

TEST_F(DriverInterface, ReadConvertsTheTimeOutAndTakesTheDeliveredText) {
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    h.answer = [](platform::Registers& r) {
        // The driver writes straight into the caller's string through EsDi. AL then gives the
        // length, and 0x02 in DH says that the line ended.
        std::memcpy(r.EsDi, "hello", 5);
        r.SetAL(5);
        r.SetDH(0x02);
        r.SetDL(0);
    };
    TSocketRec rec;
    rec.Handle = 4;
    base::String text = "old text here";
    bool complete = false;
    EXPECT_TRUE(TcpRead(text, 255, 120, complete, rec));
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].AH(), 0x12);
    EXPECT_EQ(h.calls[0].AL(), 2);
    EXPECT_EQ(h.calls[0].BX, 4);
    EXPECT_EQ(h.calls[0].CX, 255);
    // 120 seconds at 18.2 ticks each.
    EXPECT_EQ(h.calls[0].DX, 2184);
    EXPECT_EQ(h.calls[0].EsDi, static_cast<void*>(text.data()));
    // The old text had 13 characters; the length from AL cuts it to the 5 delivered.
    EXPECT_EQ(text.view(), "hello");
    EXPECT_TRUE(complete);

    h.answer = [](platform::Registers& r) {
        r.SetAL(0);
        r.SetDH(0);
        r.SetDL(3);
    };
    // A failed read clears what the first one left behind: the text becomes empty and complete
    // goes back to false.
    EXPECT_FALSE(TcpRead(text, 10, 10, complete, rec));
    EXPECT_EQ(h.calls[1].DX, 182);
    EXPECT_EQ(text.view(), "");
    EXPECT_FALSE(complete);
    EXPECT_EQ(rec.ResultCode, 3);
}

TEST_F(DriverInterface, SecondsToTicks) {
    EXPECT_EQ(SecondsToTicks(120), 2184);
    EXPECT_EQ(SecondsToTicks(10), 182);
    EXPECT_EQ(SecondsToTicks(30), 546);
    // 3600 x 18.2 = 65520 just fits into 16 bits; with the finer rate of 18.2065 it would be 65543
    // and would not. 4000 seconds would be 72800 ticks, so the result is held at 0xFFFF where a
    // wrap would give 7264.
    EXPECT_EQ(SecondsToTicks(3600), 65520);
    EXPECT_EQ(SecondsToTicks(4000), 0xFFFF);
}

TEST_F(DriverInterface, WriteOptionsLengthAndText) {
    struct Case {
        bool first, second;
        std::uint8_t al;
    };
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    std::string seen;
    h.answer = [&](platform::Registers& r) {
        // Copied while the call runs, since the pointer need not hold afterwards.
        seen.assign(static_cast<const char*>(r.EsDi), r.CX);
        // A non-zero code that the write must not pass on; rec.ResultCode has to stay 0.
        r.SetDL(5);
    };
    // AL is 2 without options. The first flag, which asks for the line end, adds 4, and the second
    // adds 8, so both give 14.
    for (const Case c : {Case{true, false, 6}, Case{true, true, 14}, Case{false, false, 2}}) {
        TSocketRec rec;
        rec.Handle = 2;
        rec.ResultCode = 0;
        TcpWrite("abcdef", c.first, c.second, rec);
        const platform::Registers& in = h.calls.back();
        EXPECT_EQ(in.AH(), 0x13);
        EXPECT_EQ(in.AL(), c.al);
        EXPECT_EQ(in.CX, 6);
        EXPECT_EQ(in.BX, 2);
        EXPECT_EQ(in.DX, 0xFFFF);
        EXPECT_EQ(seen, "abcdef");
        EXPECT_EQ(rec.ResultCode, 0) << "a write stores no result";
    }
}

TEST_F(DriverInterface, StatusReadsTheConnectionRecord) {
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    TDriverConnInfo conn;
    conn.LocalAddr = {127, 0, 0, 1};
    conn.RemoteAddr = {10, 1, 2, 3};
    // Ports in the record have the high byte first: 0x9C40 is 40000 and 0x1A0B is 6667.
    conn.LocalPort = {0x9C, 0x40};
    conn.RemotePort = {0x1A, 0x0B};
    h.answer = [&](platform::Registers& r) {
        r.EsDi = &conn;
        // AX carries the waiting count, DH the state and DL the result code. CX is kept as it
        // comes, in StatusCx.
        r.AX = 17;
        r.CX = 0x1234;
        r.SetDH(4);
        r.SetDL(0);
    };
    TSocketRec rec;
    rec.Handle = 5;
    TcpStatus(rec);
    EXPECT_EQ(h.calls[0].AH(), 0x14);
    EXPECT_EQ(h.calls[0].AL(), 0);
    EXPECT_EQ(h.calls[0].BX, 5);
    EXPECT_EQ(rec.LocalAddr, (IpAddress{127, 0, 0, 1}));
    EXPECT_EQ(rec.RemoteAddr, (IpAddress{10, 1, 2, 3}));
    EXPECT_EQ(rec.LocalPort, 40000);
    EXPECT_EQ(rec.RemotePort, 6667);
    EXPECT_EQ(rec.Waiting, 17);
    EXPECT_EQ(rec.State, 4);
    EXPECT_EQ(rec.StatusCx, 0x1234);
}

TEST_F(DriverInterface, StatusWithoutARecordLeavesTheAddresses) {
    // A pointer left by an earlier call (the write's text copy) must not be read as a record.
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    h.answer = [](platform::Registers& r) { r.SetDL(0); };
    TSocketRec rec;
    rec.RemotePort = 6667;
    TcpWrite("some text", true, false, rec);
    // This answer leaves EsDi alone, so no record was handed over in this call. Port 6667 must
    // survive, while the result code is still taken from DL.
    h.answer = [](platform::Registers& r) {
        r.AX = 0;
        r.SetDH(4);
        r.SetDL(1);
    };
    TcpStatus(rec);
    EXPECT_EQ(rec.RemotePort, 6667);
    EXPECT_EQ(rec.ResultCode, 1);
}

TEST_F(DriverInterface, AliveAndDataWaiting) {
    struct Case {
        std::uint8_t state;
        std::uint16_t waiting;
        bool alive, dataWaiting;
    };
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    TDriverConnInfo conn;
    // State 4 is alive with or without data, state 7 only while bytes are waiting. Whether data is
    // waiting depends on the count alone, not on the state.
    for (const Case c : {Case{4, 0, true, false}, Case{7, 5, true, true}, Case{7, 0, false, false},
                         Case{4, 3, true, true}}) {
        h.answer = [&](platform::Registers& r) {
            r.EsDi = &conn;
            r.AX = c.waiting;
            r.SetDH(c.state);
            r.SetDL(0);
        };
        TSocketRec rec;
        // rec is fresh and no TcpStatus precedes this, as both functions ask the driver
        // themselves.
        EXPECT_EQ(TcpAlive(rec), c.alive) << int(c.state) << "/" << c.waiting;
        EXPECT_EQ(TcpDataWaiting(rec), c.dataWaiting) << int(c.state) << "/" << c.waiting;
    }
}

TEST_F(DriverInterface, UdpCallsPassTheirRegisters) {
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    std::vector<std::uint8_t> sent;
    // One answer serves all four functions. The close has no case because it only needs the zero
    // in DL.
    h.answer = [&](platform::Registers& r) {
        switch (r.AH()) {
        case fnUdpOpen:
            r.BX = 9;
            break;
        case fnUdpSend:
            sent.assign(static_cast<const std::uint8_t*>(r.EsDi),
                        static_cast<const std::uint8_t*>(r.EsDi) + r.CX);
            break;
        case fnUdpReceive:
            std::memcpy(r.EsDi, "\x01\x02\x03", 3);
            // AX is the length received; BP and SI come back as the two extra values.
            r.AX = 3;
            r.BP = 0x1111;
            r.SI = 0x2222;
            break;
        }
        r.SetDL(0);
    };
    TSocketRec rec;
    ASSERT_TRUE(UdpOpen({192, 168, 1, 2}, 0, 53, rec));
    EXPECT_EQ(rec.Handle, 9);
    const std::uint8_t data[] = {0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_TRUE(UdpSend(data, 4, 0, 0, rec));
    std::uint8_t buffer[512] = {};
    std::uint16_t length = 0, extra1 = 0, extra2 = 0;
    EXPECT_TRUE(UdpReceive(buffer, 512, 10, length, extra1, extra2, rec));
    UdpClose(rec);

    ASSERT_EQ(h.calls.size(), 4u);
    const platform::Registers &open = h.calls[0], &send = h.calls[1], &receive = h.calls[2],
                              &close = h.calls[3];
    EXPECT_EQ(open.AX, 0x2000);
    EXPECT_EQ(open.BX, 0);
    EXPECT_EQ(open.CX, 53);
    EXPECT_EQ(open.DI, 0xA8C0);
    EXPECT_EQ(open.SI, 0x0201);
    EXPECT_EQ(send.AX, 0x2300);
    EXPECT_EQ(send.BX, 9);
    EXPECT_EQ(send.CX, 4);
    EXPECT_EQ(send.BP, 0);
    // The open left 0x0201 in SI, and registers carry over between calls, so this zero shows that
    // the send sets SI itself.
    EXPECT_EQ(send.SI, 0);
    EXPECT_EQ(sent, (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(receive.AX, 0x2200);
    EXPECT_EQ(receive.CX, 512);
    // 10 seconds at 18.2 ticks each.
    EXPECT_EQ(receive.DX, 182);
    EXPECT_EQ(receive.EsDi, static_cast<void*>(buffer));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(extra1, 0x1111);
    EXPECT_EQ(extra2, 0x2222);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(close.AX, 0x2100);
    EXPECT_EQ(close.BX, 9);
}

TEST_F(DriverInterface, UdpBuffersBoundWhatTheDriverMayTouch) {
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    h.answer = [](platform::Registers& r) {
        // The driver's claim is cut as well as the request: 512 becomes 16 on the way in, the size
        // of the array, and 0xFFFF becomes 16 on the way out. A caller that loops over length thus
        // stays within its buffer.
        r.AX = 0xFFFF; // a driver that claims more than it was allowed
        r.SetDL(0);
    };
    TSocketRec rec;
    std::uint8_t small[16];
    std::uint16_t length = 0, e1 = 0, e2 = 0;
    UdpReceive(small, 512, 10, length, e1, e2, rec);
    EXPECT_EQ(h.calls.back().CX, 16);
    EXPECT_EQ(length, 16);
    // The same limit applies to sending, so the driver is not told to read past the array.
    UdpSend(small, 300, 0, 0, rec);
    EXPECT_EQ(h.calls.back().CX, 16);
}

TEST_F(DriverInterface, RegistersCarryOverBetweenCalls) {
    RecordingHandler h = RecordingHandler::Signed();
    UseDriver(h);
    // The calls share one register block, DriverRegs. What a driver leaves in a register that the
    // next call does not set goes into that call unchanged.
    h.answer = [](platform::Registers& r) {
        r.BP = 0xBEEF;
        r.ES = 0x1234;
        r.SetDL(0);
    };
    TSocketRec rec;
    rec.Handle = 1;
    TcpStatus(rec);
    h.answer = [](platform::Registers& r) { r.SetDL(0); };
    TcpClose(rec);
    const platform::Registers& close = h.calls.back();
    EXPECT_EQ(close.BP, 0xBEEF);
    EXPECT_EQ(close.ES, 0x1234);
    // CX is no input of the close; it still holds what the status call left in it.
    EXPECT_EQ(close.CX, h.calls[0].CX);
    EXPECT_EQ(DriverRegs.BP, 0xBEEF);
}

TEST(TickTimer, DeadlinesOnTheInstalledClock) {
    support::FakeClock clock;
    clock.ticks = 1000;
    EXPECT_EQ(platform::TickCount(), 1000);
    const std::int32_t deadline = platform::SetDeadline(5);
    // 5 x 18.2065 = 91.03, cut to 91 ticks. The deadline counts as passed on its own tick, not one
    // later.
    EXPECT_EQ(deadline, 1091);
    clock.ticks = 1090;
    EXPECT_FALSE(platform::DeadlinePassed(deadline));
    clock.ticks = 1091;
    EXPECT_TRUE(platform::DeadlinePassed(deadline));
    clock.ticks = 1092;
    EXPECT_TRUE(platform::DeadlinePassed(deadline));
}

TEST(TickTimer, DeadlinesAcrossTheCounterWrap) {
    support::FakeClock clock;
    // Only 15 ticks below the largest 32-bit signed value, so a deadline 91 ticks on wraps to a
    // negative number. A plain comparison would call it passed at once, so the check has to hold
    // across the wrap.
    clock.ticks = 0x7FFFFFF0;
    const std::int32_t deadline = platform::SetDeadline(5);
    EXPECT_FALSE(platform::DeadlinePassed(deadline));
    clock.ticks = deadline;
    EXPECT_TRUE(platform::DeadlinePassed(deadline));
    clock.ticks = 0;
    EXPECT_EQ(platform::SetDeadline(60), 1092); // 60 x 18.2065 = 1092.39
    // A time of zero gives the current tick, which is a deadline that has already passed.
    EXPECT_EQ(platform::SetDeadline(0), 0);
}
