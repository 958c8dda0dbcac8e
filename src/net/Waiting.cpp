/*
 * Sleeps in poll until a descriptor is ready or a deadline on the installed clock passes.
 */
#include "net/Waiting.h"

#include "platform/Clock.h"
#include "platform/TickRates.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace net {

std::int64_t TicksToMs(std::uint16_t ticks) {
    return platform::TicksToMs(ticks);
}

bool WaitUntil(int fd, short events, std::int64_t deadlineMs) {
    for (;;) {
        // Recomputed after each interruption so that signals cannot stretch the wait; the floor of
        // 0 matters because poll takes a negative time-out as endless.
        const std::int64_t left =
            std::max<std::int64_t>(deadlineMs - platform::clock().MonotonicMs(), 0);
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 1 << 30)));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

} // namespace net
