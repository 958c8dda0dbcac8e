#include "tv/terminal/ByteSource.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tv {

std::size_t FdByteSource::Read(char* buffer, std::size_t capacity) {
    if (closed_ || capacity == 0) {
        return 0;
    }
    // Polling first keeps the descriptor blocking, so the shell that runs after us (or in a
    // suspend) does not inherit a non-blocking terminal.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
        return 0;
    }
    if ((p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
        return 0;
    }
    const ssize_t n = ::read(fd_, buffer, capacity);
    if (n > 0) {
        return static_cast<std::size_t>(n);
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        closed_ = true;
    }
    return 0;
}

} // namespace tv
