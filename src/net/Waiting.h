#pragma once

#include <cstdint>

namespace net {

// A driver time-out in milliseconds: the driver waits its ticks out at the true tick rate.
std::int64_t TicksToMs(std::uint16_t ticks);
// Waits until fd reports one of `events` or the deadline passes; true when it did. Deadlines are
// on the installed clock's millisecond scale (platform::clock().MonotonicMs()), so a test's clock
// decides when a driver time-out is over.
bool WaitUntil(int fd, short events, std::int64_t deadlineMs);

} // namespace net
