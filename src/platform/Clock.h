#pragma once

#include "platform/TickRates.h"

#include <cstdint>

namespace platform {

struct TimeOfDay {
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t hundredths = 0;
};

// The PC clock: a tick counter at the true tick rate (TickRates.h) and the local time of day.
// Tests install their own clock to control deadlines and the clock display.
class Clock {
public:
    static constexpr double TicksPerSecond = platform::TicksPerSecond;

    virtual ~Clock() = default;
    // Ticks since an arbitrary start; a monotonic source, so it never wraps at midnight.
    virtual std::int32_t Ticks() const = 0;
    virtual TimeOfDay LocalTime() const = 0;
    // Milliseconds on the same monotonic scale, for the event loop's sleep time-outs.
    virtual std::int64_t MonotonicMs() const = 0;
};

Clock& clock();
// Installs a clock for the whole program (tests); nullptr restores the system clock.
void installClock(Clock* c);

} // namespace platform
