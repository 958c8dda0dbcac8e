#pragma once

#include <cstdint>

namespace platform {

// The program counts time in the PC's clock ticks, at two rates.
//
// The true rate is the timer's: its 1193180 Hz input divided by 65536, about 18.2065 ticks a
// second. The clock's tick count, the deadlines of TickTimer, the wake-ups they set and the
// driver's waiting out of a time-out are all on it, so a tick lasts what it does on the wall.
//
// Time-outs handed to the driver in DX are reckoned at the round 18.2 a second the driver
// interface has always used: its fixed open and close time-out is 30 s = 546 ticks, and a whole
// hour, 65520 ticks, still fits the 16-bit register, which at the true rate (65543) it would not.
inline constexpr std::int64_t TimerHz = 1193180;
inline constexpr std::int64_t TimerCyclesPerTick = 65536;
inline constexpr double TicksPerSecond =
    static_cast<double>(TimerHz) / static_cast<double>(TimerCyclesPerTick);
inline constexpr std::uint32_t DriverTicksPerTenSeconds = 182;

// Milliseconds in `ticks` at the true rate, rounded down.
constexpr std::int64_t TicksToMs(std::int64_t ticks) {
    return ticks * TimerCyclesPerTick * 1000 / TimerHz;
}
// Whole ticks in `ms` at the true rate.
constexpr std::int64_t MsToTicks(std::int64_t ms) {
    return ms * TimerHz / TimerCyclesPerTick / 1000;
}
// Driver ticks in `seconds`: seconds x 18.2, rounded to the nearest.
constexpr std::uint32_t SecondsToDriverTicks(std::uint32_t seconds) {
    return (seconds * DriverTicksPerTenSeconds + 5) / 10;
}

} // namespace platform
