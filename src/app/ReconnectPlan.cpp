/*
 * Times reconnect attempts, with pauses that lengthen as failures add up.
 */
#include "app/ReconnectPlan.h"

#include <algorithm>
#include <array>

namespace app {

std::int64_t TReconnectPlan::BasePauseMs(int failures) {
    constexpr std::array<std::int64_t, 5> Pauses = {5'000, 10'000, 30'000, 60'000, 300'000};
    return Pauses[static_cast<std::size_t>(std::clamp(failures, 0, 4))];
}

std::int64_t TReconnectPlan::Schedule(std::int64_t nowMs) {
    const std::int64_t base = BasePauseMs(failures_);
    // Adds up to a fifth at random: with failures_ at 2, the pause is 30000 to 36000 ms.
    std::uniform_int_distribution<std::int64_t> jitter(0, base / 5);
    const std::int64_t pause = base + jitter(random_);
    ++failures_;
    dueMs_ = nowMs + pause;
    return pause;
}

int TReconnectPlan::MsUntilDue(std::int64_t nowMs) const {
    if (!dueMs_)
        return -1;
    // An overdue attempt gives 0, distinct from -1 for none scheduled; the upper bound keeps the
    // cast within int.
    return static_cast<int>(std::clamp<std::int64_t>(*dueMs_ - nowMs, 0, 1 << 30));
}

} // namespace app
