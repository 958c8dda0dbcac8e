#pragma once

#include <cstdint>

namespace platform {

// Clock ticks at the true tick rate (TickRates.h); deadlines are tick counts compared by signed
// difference.
std::int32_t TickCount();
std::int32_t SetDeadline(std::int32_t seconds);
bool DeadlinePassed(std::int32_t deadline);

} // namespace platform
