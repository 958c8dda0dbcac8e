#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

std::int64_t FreeHeap() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.fordblks);
}

} // namespace platform
