#pragma once

#include <cstdint>

namespace platform {

// Clock ticks at 1193180 / 65536 per second; deadlines are tick counts compared by signed
// difference.
std::int32_t TickCount();
std::int32_t SetDeadline(std::int32_t seconds);
bool DeadlinePassed(std::int32_t deadline);

} // namespace platform
