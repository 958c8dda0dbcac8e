#include "platform/TickTimer.h"

#include "platform/Clock.h"
#include "platform/TickRates.h"

#include <cmath>

namespace platform {

std::int32_t TickCount() {
    return platform::clock().Ticks();
}

std::int32_t SetDeadline(std::int32_t seconds) {
    const auto ticks =
        static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * TicksPerSecond));
    // The addition wraps as a 32-bit sum would, without the undefined overflow of int32_t.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(TickCount()) +
                                     static_cast<std::uint32_t>(ticks));
}

bool DeadlinePassed(std::int32_t deadline) {
    const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(TickCount()) -
                                                static_cast<std::uint32_t>(deadline));
    return diff >= 0;
}

} // namespace platform
