#include "platform/Memory.h"

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZIRC_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIRC_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef ZIRC_SANITIZER_ALLOCATOR
// The sanitizer runtime's allocator statistics (its header ships with clang only).
extern "C" std::size_t __sanitizer_get_heap_size();
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {

std::int64_t FreeHeap() {
#ifdef ZIRC_SANITIZER_ALLOCATOR
    // Under the address sanitizer its own allocator holds the heap; malloc's figures are zero.
    return static_cast<std::int64_t>(__sanitizer_get_heap_size()) -
           static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.fordblks);
#endif
}

} // namespace platform
