#pragma once

#include <poll.h>

#include <vector>

namespace tv {

// What the event loop sleeps on: a set of descriptors with the events wanted of each, as for
// poll(), kept registered with the kernel (epoll) from one wait to the next. poll() looks at
// every descriptor again on each call and the loop wakes at least once a second for the clock,
// so registering once and changing only what changed takes that cost off every wake-up.
// Where epoll cannot be had, or will not take a descriptor, it waits with poll() instead.
class TWaitSet {
public:
    TWaitSet();
    ~TWaitSet();
    TWaitSet(const TWaitSet&) = delete;
    TWaitSet& operator=(const TWaitSet&) = delete;

    // Sleeps until a descriptor of `fds` is ready or `timeoutMs` passes (-1: no limit) and
    // sets each entry's revents as poll() would. Returns the number of entries with events, 0
    // after the time-out, -1 on an error other than an interrupting signal.
    int Wait(std::vector<pollfd>& fds, int timeoutMs);

    // The descriptor is about to be closed, or may name another file from now on: its old
    // registration must not be taken for the new one.
    void Forget(int fd);

private:
    struct Registered {
        int fd;
        short events;
    };

    void Register(const std::vector<pollfd>& fds);
    bool Control(int operation, int fd, short events);
    short WantedEvents(const std::vector<pollfd>& fds, int fd) const;
    int WaitWithEpoll(std::vector<pollfd>& fds, int timeoutMs);
    void FallBackToPoll();

    int epollFd_ = -1;
    std::vector<Registered> registered_;
};

} // namespace tv
