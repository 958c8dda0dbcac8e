#pragma once

#include <cstdint>

namespace platform {

// Free bytes held by the allocator: a figure that moves whenever memory is allocated or freed.
std::int64_t FreeHeap();

} // namespace platform
