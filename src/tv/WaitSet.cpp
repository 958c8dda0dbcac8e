#include "tv/WaitSet.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

namespace tv {
namespace {

// The loop hands over poll()'s bits; epoll's have the same values on Linux.
static_assert(EPOLLIN == POLLIN && EPOLLPRI == POLLPRI && EPOLLOUT == POLLOUT &&
              EPOLLERR == POLLERR && EPOLLHUP == POLLHUP);

// Whether `fd` is in the set, and the events wanted of it by all its entries together.
bool Wanted(const std::vector<pollfd>& fds, int fd, short& events) {
    bool found = false;
    events = 0;
    for (const pollfd& p : fds)
        if (p.fd == fd) {
            found = true;
            events = static_cast<short>(events | p.events);
        }
    return found;
}

int PollRetrying(std::vector<pollfd>& fds, int timeoutMs) {
    int ready = 0;
    while ((ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), timeoutMs)) < 0 &&
           errno == EINTR) {
    }
    return ready;
}

} // namespace

TWaitSet::TWaitSet() : epollFd_(epoll_create1(EPOLL_CLOEXEC)) {}

TWaitSet::~TWaitSet() {
    if (epollFd_ >= 0)
        ::close(epollFd_);
}

int TWaitSet::Wait(std::vector<pollfd>& fds, int timeoutMs) {
    if (epollFd_ >= 0)
        Register(fds);
    // Registering may have found a descriptor epoll does not take.
    return epollFd_ >= 0 ? WaitWithEpoll(fds, timeoutMs) : PollRetrying(fds, timeoutMs);
}

void TWaitSet::Forget(int fd) {
    const auto r = std::find_if(registered_.begin(), registered_.end(),
                                [fd](const Registered& e) { return e.fd == fd; });
    if (r == registered_.end())
        return;
    Control(EPOLL_CTL_DEL, fd, 0);
    registered_.erase(r);
}

// Only the difference from the last wait reaches the kernel; while idle that is nothing.
void TWaitSet::Register(const std::vector<pollfd>& fds) {
    short events = 0;
    std::erase_if(registered_, [&](const Registered& r) {
        if (Wanted(fds, r.fd, events))
            return false;
        Control(EPOLL_CTL_DEL, r.fd, 0);
        return true;
    });
    for (const pollfd& p : fds) {
        // poll() passes over a negative descriptor, and so does this.
        if (p.fd < 0)
            continue;
        Wanted(fds, p.fd, events);
        const auto r = std::find_if(registered_.begin(), registered_.end(),
                                    [&p](const Registered& e) { return e.fd == p.fd; });
        if (r != registered_.end() && r->events == events)
            continue;
        if (!Control(r == registered_.end() ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, p.fd, events)) {
            FallBackToPoll();
            return;
        }
        if (r == registered_.end())
            registered_.push_back({p.fd, events});
        else
            r->events = events;
    }
}

bool TWaitSet::Control(int operation, int fd, short events) {
    epoll_event e{};
    e.events = static_cast<std::uint16_t>(events);
    e.data.fd = fd;
    if (epoll_ctl(epollFd_, operation, fd, &e) == 0)
        return true;
    // The kernel drops a registration when its file is closed, and a number used again names
    // another file; either way the registration is made to match what is wanted now.
    if (operation == EPOLL_CTL_MOD && errno == ENOENT)
        return epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) == 0;
    if (operation == EPOLL_CTL_ADD && errno == EEXIST)
        return epoll_ctl(epollFd_, EPOLL_CTL_MOD, fd, &e) == 0;
    return operation == EPOLL_CTL_DEL;
}

int TWaitSet::WaitWithEpoll(std::vector<pollfd>& fds, int timeoutMs) {
    // Level-triggered: a descriptor left out of a full batch is reported by the next wait.
    std::array<epoll_event, 32> ready{};
    int n = 0;
    while ((n = epoll_wait(epollFd_, ready.data(), static_cast<int>(ready.size()), timeoutMs)) <
               0 &&
           errno == EINTR) {
    }
    for (pollfd& p : fds)
        p.revents = 0;
    if (n < 0)
        return -1;
    for (int i = 0; i < n; ++i)
        for (pollfd& p : fds)
            if (p.fd == ready[i].data.fd)
                p.revents = static_cast<short>(ready[i].events & (p.events | POLLERR | POLLHUP));
    return static_cast<int>(
        std::count_if(fds.begin(), fds.end(), [](const pollfd& p) { return p.revents != 0; }));
}

// A descriptor epoll will not take (a regular file) is always ready for poll(), as it was.
void TWaitSet::FallBackToPoll() {
    ::close(epollFd_);
    epollFd_ = -1;
    registered_.clear();
}

} // namespace tv
