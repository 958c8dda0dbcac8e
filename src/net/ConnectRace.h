#pragma once

#include "net/DriverResult.h"
#include "net/FileDescriptor.h"
#include "net/HostAddress.h"
#include "net/Stepped.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace net {

// How long an attempt runs alone before the next address is tried beside it. A host whose
// first address is silently dropped (an IPv6 route that leads nowhere) then costs a quarter
// of a second rather than a whole time-out, as browsers do it.
inline constexpr std::int64_t ConnectHeadStartMs = 250;

struct ConnectAttempt {
    HostAddress address;
    bool tried = false;
    DriverResult result = drFailed; // drOk for the one that connected
};

struct RaceOutcome {
    FileDescriptor socket;             // connected, when one attempt made it
    std::optional<std::size_t> winner; // which one
    DriverResult result = drFailed;    // drOk, or how the last attempt to end failed
};

// Connects a TCP socket to the first of the addresses that answers. Attempts start in the
// order given: the next one when the one before has failed, or when the newest has had its
// head start without an answer; the earlier ones keep running. The first to connect wins and
// every other still running is given up. The deadline (the installed clock's milliseconds) covers
// all of them. Nothing is tried for 0.0.0.0 or ::, which name no host: Linux would take them as
// this machine and connect to whatever listens here.
class TConnectRace final : public TStepped {
public:
    // The attempts are the caller's and must outlive the race; each one's outcome is written
    // into it.
    TConnectRace(std::span<ConnectAttempt> attempts, std::uint16_t port, std::uint16_t localPort,
                 std::int64_t deadlineMs, std::int64_t headStartMs = ConnectHeadStartMs);

    bool Step() override;
    void Wants(std::vector<pollfd>& fds) const override;
    std::int64_t WakeMs() const override;
    // Once the race is over.
    RaceOutcome TakeOutcome() { return std::move(outcome_); }

private:
    struct Running {
        std::size_t index;
        FileDescriptor fd;
    };
    // Takes the outcome of every running attempt that poll() reports as ended.
    void CollectEnded();
    void StartDue(std::int64_t nowMs);
    void Win(std::size_t index, FileDescriptor fd);
    void Finish();

    std::span<ConnectAttempt> attempts_;
    std::uint16_t port_;
    std::uint16_t localPort_;
    std::int64_t deadlineMs_;
    std::int64_t headStartMs_;
    std::vector<Running> running_;
    std::size_t next_ = 0;
    std::int64_t nextStartMs_;
    RaceOutcome outcome_;
    bool over_ = false;
};

// The race run to its end.
RaceOutcome RaceConnect(std::span<ConnectAttempt> attempts, std::uint16_t port,
                        std::uint16_t localPort, std::int64_t deadlineMs,
                        std::int64_t headStartMs = ConnectHeadStartMs);

} // namespace net
