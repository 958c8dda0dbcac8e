#pragma once

#include "net/DriverRecords.h"
#include "net/DriverResult.h"
#include "net/TcpDriver.h"
#include "net/Waiting.h"
#include "platform/Clock.h"
#include "platform/VectorTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// A TCP driver for tests: it sits in a vector of the table with the driver signature, answers
// identify, open, close, status, read and write, delivers a script of server lines through
// line-mode reads, and records every open asked for and every line the client writes. With
// `refuseOpens` set it refuses each open as a driver does when the server is down; with
// `stallOpens` an open started without waiting never connects and times out when its time-out
// has passed on the installed clock. Creating it
// also runs FindTcpDriver, so the wrappers of net/ reach it at once.
class FakeTcpDriver final : public platform::InterruptHandler {
public:
    struct Write {
        std::string text;
        std::uint8_t options = 0; // AL of the call
    };
    struct Open {
        net::IpAddress address;
        std::uint16_t port;
    };

    explicit FakeTcpDriver(std::uint8_t vector = 0x60) : vector_(vector) {
        net::ResetTcpDriverState();
        platform::Vectors().Set(vector_, this);
        net::FindTcpDriver();
    }
    ~FakeTcpDriver() override {
        platform::Vectors().Set(vector_, nullptr);
        net::ResetTcpDriverState();
    }
    FakeTcpDriver(const FakeTcpDriver&) = delete;
    FakeTcpDriver& operator=(const FakeTcpDriver&) = delete;

    // Queues one server line (its bytes, without the line end).
    void AddLine(std::string_view line) {
        lines_.emplace_back(line);
        waiting_ += line.size() + 2;
    }
    // Queues part of a line whose end has not arrived: later parts and EndLine continue it.
    void AddLinePart(std::string_view part) {
        if (lines_.empty() || !openLine_)
            lines_.emplace_back();
        lines_.back() += part;
        waiting_ += part.size();
        openLine_ = true;
    }
    // The end of the line begun with AddLinePart arrives.
    void EndLine() {
        openLine_ = false;
        waiting_ += 2;
        if (lines_.empty())
            lines_.emplace_back();
    }
    // The server closes the connection; queued lines can still be read.
    void CloseByPeer() { established_ = false; }
    bool HasUnreadLines() const { return !lines_.empty(); }
    // Bytes the driver reports as queued and not yet taken by the server (one that stops
    // reading); lines written still count as sent.
    void SetUnsent(std::uint16_t bytes) { unsent_ = bytes; }

    // Lines written by the client since the last call.
    std::vector<std::string> TakeWritten() {
        std::vector<std::string> r;
        for (const Write& w : writes_)
            r.push_back(w.text);
        writes_.clear();
        return r;
    }
    const std::vector<Write>& Writes() const { return writes_; }
    int StatusCalls() const { return statusCalls_; }
    int ReadCalls() const { return readCalls_; }
    std::uint16_t LastReadTicks() const { return lastReadTicks_; }

    std::span<const std::uint8_t> EntryBytes() const override { return entry_; }

    void Interrupt(platform::Registers& regs) override {
        switch (regs.AH()) {
        case net::fnIdentify:
            regs.SetAL(0);
            regs.EsDi = &info_;
            return;
        case net::fnTcpOpen:
            return OpenConnection(regs);
        case net::fnTcpClose:
            established_ = false;
            opening_ = false;
            regs.SetDL(0);
            return;
        case net::fnTcpStatus:
            ++statusCalls_;
            regs.SetDL(0);
            regs.SetDH(established_ ? net::StateEstablished : 7);
            regs.AX = static_cast<std::uint16_t>(std::min<std::size_t>(WaitingBytes(), 0xFFFF));
            regs.CX = unsent_;
            regs.EsDi = &conn_;
            return;
        case net::fnTcpRead:
            return Read(regs);
        case net::fnTcpWrite:
            writes_.push_back(
                {std::string(static_cast<const char*>(regs.EsDi), regs.CX), regs.AL()});
            regs.CX = unsent_;
            regs.SetDL(0);
            return;
        case net::fnTcpFlush:
            regs.CX = unsent_;
            regs.SetDL(0);
            return;
        case net::fnTcpOpenPoll:
            return PollOpen(regs);
        case net::fnWaits:
            return Waits(regs);
        default:
            regs.SetDL(1);
        }
    }
    // An open started without waiting is still going on.
    bool Opening() const { return opening_; }
    int OpenPolls() const { return openPolls_; }

    static constexpr std::uint16_t Handle = 3;

    bool refuseOpens = false;
    bool stallOpens = false;
    std::vector<Open> opens;

private:
    // The address comes in DI and SI, a byte a half, the port in CX.
    void OpenConnection(platform::Registers& regs) {
        opens.push_back(
            {{static_cast<std::uint8_t>(regs.DI & 0xFF), static_cast<std::uint8_t>(regs.DI >> 8),
              static_cast<std::uint8_t>(regs.SI & 0xFF), static_cast<std::uint8_t>(regs.SI >> 8)},
             regs.CX});
        if ((regs.AL() & net::OpenStart) != 0) {
            // Whether it connects is told by the polls, as a real driver tells it.
            opening_ = true;
            openDeadlineMs_ = platform::clock().MonotonicMs() + net::TicksToMs(regs.DX);
            regs.BX = Handle;
            regs.AX = 0;
            regs.SetDL(0);
            return;
        }
        if (refuseOpens) {
            regs.BX = net::NoHandle;
            regs.AX = 0;
            regs.SetDL(net::drRefused);
            return;
        }
        regs.BX = Handle;
        regs.AX = 40000;
        regs.SetDL(0);
        established_ = true;
    }

    void PollOpen(platform::Registers& regs) {
        ++openPolls_;
        if (!opening_) {
            regs.SetDH(0);
            regs.SetDL(net::drBadHandle);
            return;
        }
        const bool late = platform::clock().MonotonicMs() >= openDeadlineMs_;
        if (stallOpens && !late) {
            regs.SetDH(net::csOpening);
            regs.SetDL(0);
            return;
        }
        opening_ = false;
        if (stallOpens || refuseOpens) {
            regs.BX = net::NoHandle;
            regs.SetDH(0);
            regs.SetDL(stallOpens ? net::drTimedOut : net::drRefused);
            return;
        }
        regs.AX = 40000;
        regs.SetDH(net::StateEstablished);
        regs.SetDL(0);
        established_ = true;
    }

    // No descriptors: only the time-out of a stalled open is due.
    void Waits(platform::Registers& regs) {
        auto* waits = static_cast<net::TDriverWaits*>(regs.EsDi);
        *waits = net::TDriverWaits{};
        if (opening_ && stallOpens)
            waits->WakeInMs = static_cast<std::int32_t>(
                std::max<std::int64_t>(openDeadlineMs_ - platform::clock().MonotonicMs(), 0));
        regs.SetDL(0);
    }

    // Received bytes not yet read, each line counted with its CR LF.
    std::size_t WaitingBytes() const { return waiting_; }

    // Line mode: at most CX bytes of the current line, the line-complete bit once its end is
    // delivered. With nothing queued the read times out empty at once.
    void Read(platform::Registers& regs) {
        ++readCalls_;
        lastReadTicks_ = regs.DX;
        if (lines_.empty()) {
            regs.SetAL(0);
            regs.SetDH(0);
            regs.SetDL(1);
            return;
        }
        // The front line is read from an offset: erasing each piece from a long line would
        // cost the benchmarks quadratic time.
        const std::string& line = lines_.front();
        const std::size_t n = std::min<std::size_t>(regs.CX, line.size() - frontRead_);
        std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(frontRead_), n,
                    static_cast<char*>(regs.EsDi));
        frontRead_ += n;
        waiting_ -= n;
        const bool complete = frontRead_ == line.size() && !(openLine_ && lines_.size() == 1);
        if (complete) {
            lines_.pop_front();
            frontRead_ = 0;
            waiting_ -= 2;
        }
        regs.SetAL(static_cast<std::uint8_t>(n));
        regs.SetDH(complete ? net::LineCompleteBit : 0);
        regs.SetDL(0);
    }

    static constexpr std::array<std::uint8_t, 12> entry_ = {0xEB, 0x09, 0x90, 'T', 'C', 'P',
                                                            '_',  'D',  'R',  'V', 'R', 0};
    std::uint8_t vector_;
    net::TDriverInfo info_;
    net::TDriverConnInfo conn_;
    std::deque<std::string> lines_;
    std::size_t frontRead_ = 0; // bytes of the front line already read
    std::vector<Write> writes_;
    std::size_t waiting_ = 0;
    bool established_ = true;
    std::uint16_t unsent_ = 0;
    bool openLine_ = false; // the last queued line still waits for its end
    int statusCalls_ = 0;
    int readCalls_ = 0;
    std::uint16_t lastReadTicks_ = 0;
    bool opening_ = false;
    std::int64_t openDeadlineMs_ = 0;
    int openPolls_ = 0;
};

} // namespace support
