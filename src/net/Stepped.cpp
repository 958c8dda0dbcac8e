/*
 * Runs stepped work to its end for a caller that can block, alternating its steps with a poll() on
 * what it asks for.
 */
#include "net/Stepped.h"

#include "platform/Clock.h"

#include <algorithm>
#include <poll.h>

namespace net {

void StepToEnd(TStepped& work) {
    std::vector<pollfd> fds;
    while (!work.Step()) {
        fds.clear();
        work.Wants(fds);
        const std::int64_t wake = work.WakeMs();
        // A negative timeout makes poll() wait without limit, which applies when the work names no
        // wake-up time.
        int timeout = -1;
        if (wake != TStepped::NoWake)
            timeout = static_cast<int>(std::clamp<std::int64_t>(
                wake - platform::clock().MonotonicMs(), 0, std::int64_t{1} << 30));
        ::poll(fds.data(), static_cast<nfds_t>(fds.size()), timeout);
    }
}

} // namespace net
