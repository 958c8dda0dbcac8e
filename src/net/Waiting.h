#pragma once

#include <cstddef>
#include <cstdint>

struct pollfd;

namespace net {

// A driver time-out in milliseconds: the driver waits its ticks out at the true tick rate.
std::int64_t TicksToMs(std::uint16_t ticks);
// Waits until fd reports one of `events` or the deadline passes; true when it did. Deadlines are
// on the installed clock's millisecond scale (platform::clock().MonotonicMs()), so a test's clock
// decides when a driver time-out is over.
bool WaitUntil(int fd, short events, std::int64_t deadlineMs);

// Every wait of the driver and the resolver goes through the installed hook, so that a program
// can go on serving its screen and keys while a connection is opened: it polls `fds` (and
// whatever else it watches) for at most `timeoutMs`, as poll() would, and it may cancel the
// wait for good.
class TWaitHook {
public:
    virtual ~TWaitHook() = default;
    virtual int Poll(pollfd* fds, std::size_t count, int timeoutMs) = 0;
    // The user gave up: every wait ends at once, as if its time were over.
    virtual bool Cancelled() const = 0;
};
// Not owned; nullptr puts plain poll() back.
void installWaitHook(TWaitHook* hook);
// poll() through the hook.
int PollForDriver(pollfd* fds, std::size_t count, int timeoutMs);
bool WaitCancelled();

} // namespace net
