#include "net/ConnectRace.h"

#include "net/SocketAddress.h"
#include "net/Waiting.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace net {
namespace {

DriverResult ConnectError(int error) {
    switch (error) {
    case ECONNREFUSED:
        return drRefused;
    case ETIMEDOUT:
        return drTimedOut;
    case EHOSTUNREACH:
    case ENETUNREACH:
        return drUnreachable;
    default:
        return drFailed;
    }
}

bool BindLocalPort(int fd, bool v6, std::uint16_t localPort) {
    if (localPort == 0)
        return true;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const AnySockAddr local = AnyLocal(v6, localPort);
    return ::bind(fd, local.Get(), local.length) == 0;
}

enum class Begun { InProgress, Connected, Failed };

// Starts the attempt's connect without waiting for it.
Begun Begin(ConnectAttempt& a, std::uint16_t port, std::uint16_t localPort, FileDescriptor& out) {
    a.tried = true;
    a.result = drFailed;
    if (a.address.Unspecified())
        return Begun::Failed;
    const bool v6 = a.address.IsV6();
    FileDescriptor fd(
        ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        a.result = drNoSocket;
        return Begun::Failed;
    }
    if (!BindLocalPort(fd.Get(), v6, localPort))
        return Begun::Failed;
    const AnySockAddr sa = ToSockAddr(a.address, port);
    const bool done = ::connect(fd.Get(), sa.Get(), sa.length) == 0;
    if (!done && errno != EINPROGRESS) {
        a.result = ConnectError(errno);
        return Begun::Failed;
    }
    out = std::move(fd);
    return done ? Begun::Connected : Begun::InProgress;
}

struct Running {
    std::size_t index;
    FileDescriptor fd;
};

DriverResult SocketError(int fd) {
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        return drFailed;
    return error == 0 ? drOk : ConnectError(error);
}

// Waits for the running attempts until `wakeMs`; true when poll() reported any of them.
bool WaitForAny(std::vector<Running>& running, std::vector<pollfd>& fds, std::int64_t wakeMs) {
    fds.clear();
    for (const Running& r : running)
        fds.push_back({r.fd.Get(), POLLOUT, 0});
    const std::int64_t left = std::max<std::int64_t>(wakeMs - platform::clock().MonotonicMs(), 0);
    const int n = PollForDriver(fds.data(), fds.size(),
                                static_cast<int>(std::min<std::int64_t>(left, 1 << 30)));
    return n > 0;
}

} // namespace

RaceOutcome RaceConnect(std::span<ConnectAttempt> attempts, std::uint16_t port,
                        std::uint16_t localPort, std::int64_t deadlineMs,
                        std::int64_t headStartMs) {
    RaceOutcome outcome;
    std::vector<Running> running;
    std::vector<pollfd> fds;
    std::size_t next = 0;
    std::int64_t nextStartMs = platform::clock().MonotonicMs();
    auto win = [&](std::size_t index, FileDescriptor fd) {
        attempts[index].result = drOk;
        outcome = {std::move(fd), index, drOk};
    };
    while (!outcome.winner) {
        const std::int64_t now = platform::clock().MonotonicMs();
        if (next < attempts.size() && (running.empty() || now >= nextStartMs) && now < deadlineMs) {
            FileDescriptor fd;
            const std::size_t index = next++;
            const Begun begun = Begin(attempts[index], port, localPort, fd);
            if (begun == Begun::Connected) {
                win(index, std::move(fd));
            } else if (begun == Begun::InProgress) {
                running.push_back({index, std::move(fd)});
                nextStartMs = now + headStartMs;
            } else {
                outcome.result = attempts[index].result;
                nextStartMs = now;
            }
            continue;
        }
        if (running.empty() || now >= deadlineMs || WaitCancelled())
            break;
        const std::int64_t wake =
            next < attempts.size() ? std::min(deadlineMs, nextStartMs) : deadlineMs;
        if (!WaitForAny(running, fds, wake))
            continue;
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0 || outcome.winner)
                continue;
            const DriverResult r = SocketError(fds[i].fd);
            if (r == drOk) {
                win(running[i].index, std::move(running[i].fd));
            } else {
                attempts[running[i].index].result = outcome.result = r;
                // A failure hands its turn on at once: the next address need not wait.
                nextStartMs = platform::clock().MonotonicMs();
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const Running& r : running) {
        attempts[r.index].result = outcome.winner ? drAbandoned : drTimedOut;
        if (!outcome.winner)
            outcome.result = drTimedOut;
    }
    return outcome;
}

} // namespace net
