#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace app {

// When a lost connection is tried again: after 5, 10, 30 and 60 s, then every 300 s, each pause
// stretched by up to a fifth at random so that many clients cut off together do not all come
// back in the same second. A connection that logs in starts the series afresh.
class TReconnectPlan {
public:
    // `seed` makes the jitter repeatable in tests.
    explicit TReconnectPlan(std::uint32_t seed = std::random_device{}()) : random_(seed) {}

    // Plans the next attempt after a loss or a failed attempt at `nowMs`; returns the pause.
    std::int64_t Schedule(std::int64_t nowMs);
    // Whether an attempt is planned and its time has come.
    bool Due(std::int64_t nowMs) const { return dueMs_ && nowMs >= *dueMs_; }
    bool Planned() const { return dueMs_.has_value(); }
    // Milliseconds until the planned attempt; -1 when none is planned.
    int MsUntilDue(std::int64_t nowMs) const;
    // The attempt starts: nothing is planned until it fails.
    void Begin() { dueMs_.reset(); }
    // A connection stood: the next loss starts again from the first pause.
    void Succeeded() { failures_ = 0; }
    int Failures() const { return failures_; }

    // The pause before attempt number `failures` (0 for the first) without jitter.
    static std::int64_t BasePauseMs(int failures);

private:
    std::minstd_rand random_;
    int failures_ = 0;
    std::optional<std::int64_t> dueMs_;
};

} // namespace app
