/*
 * Supplies time from one replaceable Clock object, the system's unless another is installed. In
 * the system clock, Ticks and MonotonicMs share the steady clock, so changes to the wall time do
 * not move deadlines; LocalTime reads the wall clock.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    std::int32_t Ticks() const override {
        return static_cast<std::int32_t>(MsToTicks(MonotonicMs()));
    }

    TimeOfDay LocalTime() const override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        // The loop asks on every pass; the calendar fields change only with the second.
        if (t != shownSecond_) {
            localtime_r(&t, &shownTm_);
            shownSecond_ = t;
        }
        const std::tm& tm = shownTm_;
        // 987 ms into the second gives 98 hundredths.
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000;
        return {static_cast<std::uint16_t>(tm.tm_hour), static_cast<std::uint16_t>(tm.tm_min),
                static_cast<std::uint16_t>(tm.tm_sec), static_cast<std::uint16_t>(ms / 10)};
    }

    std::int64_t MonotonicMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

private:
    // The cache is mutable because LocalTime is const; -1 makes the first call fill it.
    mutable std::time_t shownSecond_ = -1;
    mutable std::tm shownTm_{};
};

SystemClock systemClock;
Clock* current = &systemClock;

} // namespace

Clock& clock() {
    return *current;
}
void installClock(Clock* c) {
    // The pointer is kept, not owned: an installed clock must outlive its use.
    current = c ? c : &systemClock;
}

} // namespace platform
