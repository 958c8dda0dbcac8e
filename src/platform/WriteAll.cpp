/*
 * Pushes a block of bytes through a descriptor, carrying on after partial writes. WriteAllWithin
 * makes the descriptor non-blocking and lets WriteUntil alternate between write and poll up to a
 * deadline. On false, a leading part of the bytes may already be written.
 */
#include "platform/WriteAll.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 counts as failure, since retrying without progress could loop forever.
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

namespace {

long long MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Writes what the descriptor takes until the deadline; the descriptor is non-blocking.
bool WriteUntil(int fd, std::string_view bytes, long long deadlineMs) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        // The remaining time is worked out anew before each wait, so a slow reader or repeated
        // signals cannot restart the full limit.
        const long long left = deadlineMs - MonotonicMs();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

bool WriteAllWithin(int fd, std::string_view bytes, int limitMs) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    // The mode belongs to the open file description, so duplicates of the descriptor are
    // non-blocking too until the flags are restored.
    if ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    const bool written = WriteUntil(fd, bytes, MonotonicMs() + limitMs);
    if ((flags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, flags);
    return written;
}

} // namespace platform
