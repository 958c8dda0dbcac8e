/*
 * Runs overlapping non-blocking connects until one succeeds, all have failed or the deadline
 * passes. Each step collects the attempts that have ended, starts those now due and closes the
 * race when nothing is left to wait for. An attempt under way is held in running_ by its index in
 * the caller's span, where its result is written when it ends. Between steps, Wants and WakeMs
 * tell what to poll and until when.
 */
#include "net/ConnectRace.h"

#include "net/SocketAddress.h"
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
    // Attempts running side by side may bind the same local port, which Linux allows only when
    // each socket has this option.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const AnySockAddr local = AnyLocal(v6, localPort);
    return ::bind(fd, local.Get(), local.length) == 0;
}

enum class Begun { InProgress, Connected, Failed };

// Starts the attempt's connect without waiting for it.
Begun Begin(ConnectAttempt& a, std::uint16_t port, std::uint16_t localPort, FileDescriptor& out) {
    a.tried = true;
    // Stands for the failures below that set no result of their own: an unspecified address and a
    // local port that cannot be bound.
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
    // EINPROGRESS means the connect is under way on the non-blocking socket; its end shows later
    // as a poll event.
    if (!done && errno != EINPROGRESS) {
        a.result = ConnectError(errno);
        return Begun::Failed;
    }
    out = std::move(fd);
    return done ? Begun::Connected : Begun::InProgress;
}

// poll() tells only that a connect has ended. SO_ERROR tells how, with 0 for success.
DriverResult SocketError(int fd) {
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        return drFailed;
    return error == 0 ? drOk : ConnectError(error);
}

} // namespace

TConnectRace::TConnectRace(std::span<ConnectAttempt> attempts, std::uint16_t port,
                           std::uint16_t localPort, std::int64_t deadlineMs,
                           std::int64_t headStartMs)
    : attempts_(attempts), port_(port), localPort_(localPort), deadlineMs_(deadlineMs),
      headStartMs_(headStartMs), nextStartMs_(platform::clock().MonotonicMs()) {}

void TConnectRace::Win(std::size_t index, FileDescriptor fd) {
    attempts_[index].result = drOk;
    outcome_ = {std::move(fd), index, drOk};
}

void TConnectRace::CollectEnded() {
    if (running_.empty())
        return;
    std::vector<pollfd> fds;
    // Wants adds one entry for each running attempt in order, so fds[i] belongs to running_[i].
    Wants(fds);
    if (::poll(fds.data(), static_cast<nfds_t>(fds.size()), 0) <= 0)
        return;
    // Goes backwards so that erasing entry i leaves the lower ones matched with fds. When two have
    // connected by the same poll, the one started later wins and the other stays in running_ for
    // Finish.
    for (std::size_t i = fds.size(); i-- > 0;) {
        if (fds[i].revents == 0 || outcome_.winner)
            continue;
        const DriverResult r = SocketError(fds[i].fd);
        if (r == drOk) {
            Win(running_[i].index, std::move(running_[i].fd));
        } else {
            attempts_[running_[i].index].result = outcome_.result = r;
            // A failure hands its turn on at once: the next address need not wait.
            nextStartMs_ = platform::clock().MonotonicMs();
        }
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TConnectRace::StartDue(std::int64_t nowMs) {
    // With nothing running, the next address starts without waiting for its time. An attempt left
    // in progress sets that time: begun at 1000 with a head start of 250, it holds the next one
    // back until 1250 unless it fails sooner.
    while (!outcome_.winner && next_ < attempts_.size() &&
           (running_.empty() || nowMs >= nextStartMs_) && nowMs < deadlineMs_) {
        FileDescriptor fd;
        const std::size_t index = next_++;
        const Begun begun = Begin(attempts_[index], port_, localPort_, fd);
        if (begun == Begun::Connected) {
            Win(index, std::move(fd));
        } else if (begun == Begun::InProgress) {
            running_.push_back({index, std::move(fd)});
            nextStartMs_ = nowMs + headStartMs_;
        } else {
            outcome_.result = attempts_[index].result;
            nextStartMs_ = nowMs;
        }
    }
}

void TConnectRace::Finish() {
    for (const Running& r : running_) {
        // The winner is not in running_ by now, so its drOk is not overwritten.
        attempts_[r.index].result = outcome_.winner ? drAbandoned : drTimedOut;
        if (!outcome_.winner)
            outcome_.result = drTimedOut;
    }
    running_.clear();
    over_ = true;
}

bool TConnectRace::Step() {
    if (over_)
        return true;
    // Collecting comes first and the clock is read after it, so a failure found here lets the next
    // address start in the same step.
    CollectEnded();
    const std::int64_t now = platform::clock().MonotonicMs();
    StartDue(now);
    // StartDue has just run, so an empty running_ without a winner means that no address is left
    // or the deadline has passed.
    if (outcome_.winner || running_.empty() || now >= deadlineMs_)
        Finish();
    return over_;
}

void TConnectRace::Wants(std::vector<pollfd>& fds) const {
    for (const Running& r : running_)
        fds.push_back({r.fd.Get(), POLLOUT, 0});
}

std::int64_t TConnectRace::WakeMs() const {
    if (over_)
        return NoWake;
    // Once every address has been started, only the deadline can call for a step without a socket
    // event.
    return next_ < attempts_.size() ? std::min(deadlineMs_, nextStartMs_) : deadlineMs_;
}

RaceOutcome RaceConnect(std::span<ConnectAttempt> attempts, std::uint16_t port,
                        std::uint16_t localPort, std::int64_t deadlineMs,
                        std::int64_t headStartMs) {
    TConnectRace race(attempts, port, localPort, deadlineMs, headStartMs);
    StepToEnd(race);
    return race.TakeOutcome();
}

} // namespace net
