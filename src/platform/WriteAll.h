#pragma once

#include <string_view>

namespace platform {

// Writes all of `bytes` to `fd`, going on after short writes and interrupted calls; false when
// a write fails. Async-signal-safe (only write(2)), so a fatal-signal handler may use it.
bool WriteAll(int fd, std::string_view bytes);
// As WriteAll, but gives up once `limitMs` have passed without `fd` taking everything, as for a
// terminal nobody reads any more; false then. The descriptor is made non-blocking meanwhile and
// its flags are put back before the return. Async-signal-safe (fcntl, write, poll and the
// monotonic clock only).
bool WriteAllWithin(int fd, std::string_view bytes, int limitMs);

} // namespace platform
