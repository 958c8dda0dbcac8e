#pragma once

#include <cstdint>

namespace net {

// Milliseconds on a monotonic clock, for the driver's own time-outs.
std::int64_t NowMs();
// Driver time-outs come in clock ticks (18.2 per second).
std::int64_t TicksToMs(std::uint16_t ticks);
// Waits until fd reports one of `events` or the deadline (NowMs scale) passes; true when it did.
bool WaitUntil(int fd, short events, std::int64_t deadlineMs);

} // namespace net
