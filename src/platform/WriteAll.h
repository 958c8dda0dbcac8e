#pragma once

#include <string_view>

namespace platform {

// Writes all of `bytes` to `fd`, going on after short writes and interrupted calls; false when
// a write fails. Async-signal-safe (only write(2)), so a fatal-signal handler may use it.
bool WriteAll(int fd, std::string_view bytes);

} // namespace platform
