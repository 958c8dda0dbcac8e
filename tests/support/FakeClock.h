#pragma once

#include "platform/Clock.h"
#include "platform/TickRates.h"

#include <cstdint>

namespace support {

// The one clock of the tests: it stands still until the test sets its ticks or its time of
// day, and it is the program's clock while it lives. Its milliseconds are the ticks on the
// system clock's scale, plus what `stepMs` has added: each reading of the milliseconds moves
// them on by that much, so a driver wait inside one call sees its time-out pass at once
// instead of taking the seconds it would in real time.
class FakeClock final : public platform::Clock {
public:
    FakeClock() { platform::installClock(this); }
    ~FakeClock() override { platform::installClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int32_t Ticks() const override { return ticks; }
    platform::TimeOfDay LocalTime() const override { return now; }
    std::int64_t MonotonicMs() const override {
        const std::int64_t ms = platform::TicksToMs(ticks) + stepped_;
        stepped_ += stepMs;
        return ms;
    }

    std::int32_t ticks = 1000;
    platform::TimeOfDay now{12, 0, 0, 0};
    std::int64_t stepMs = 0;

private:
    mutable std::int64_t stepped_ = 0;
};

} // namespace support
