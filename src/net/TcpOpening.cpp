/*
 * Carries one TCP open through its two stages, the connect race and then an optional TLS
 * handshake. The caller repeats Step() until it returns true, using Wants() and WakeMs() in
 * between to learn what to wait for; both ask the stage that is running, and a null handshake_
 * means the race. result_ is filled before over_ is set, and TakeResult() moves it out, so it is
 * taken once, at the end.
 */
#include "net/TcpOpening.h"

#include "net/SocketAddress.h"
#include "platform/Clock.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace net {

// The race is given the member attempts_, as the parameter has been moved from. This relies on
// attempts_ and deadlineMs_ being declared before race_.
TcpOpening::TcpOpening(std::vector<ConnectAttempt> attempts, std::uint16_t remotePort,
                       std::uint16_t localPort, std::int64_t timeoutMs, std::optional<TlsPeer> tls)
    : attempts_(std::move(attempts)), deadlineMs_(platform::clock().MonotonicMs() + timeoutMs),
      tls_(std::move(tls)), race_(attempts_, remotePort, localPort, deadlineMs_) {}

void TcpOpening::RaceOver() {
    RaceOutcome raced = race_.TakeOutcome();
    if (!raced.winner) {
        result_ = {nullptr, raced.result, {}};
        over_ = true;
        return;
    }
    FileDescriptor fd = std::move(raced.socket);
    // Protocol lines are short and interactive; waiting to coalesce them only adds delay.
    const int one = 1;
    ::setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Read while the socket is still held here; with TLS it is kept until the handshake ends and
    // the connection is built.
    info_ = ConnInfoOf(fd.Get());
    if (!tls_) {
        result_ = {
            std::make_unique<TcpConnection>(std::make_unique<PlainTransport>(std::move(fd)), info_),
            drOk,
            {}};
        over_ = true;
        return;
    }
    handshake_ = std::make_unique<TlsHandshake>(std::move(fd), *tls_, deadlineMs_);
}

bool TcpOpening::Step() {
    if (over_)
        return true;
    if (!handshake_) {
        if (!race_.Step())
            return false;
        RaceOver();
        // A plain open ends here. With TLS the first handshake step follows in the same call.
        if (over_)
            return true;
    }
    if (!handshake_->Step())
        return false;
    TlsTransport::Started started = handshake_->TakeResult();
    handshake_.reset();
    if (started.transport)
        result_ = {std::make_unique<TcpConnection>(std::move(started.transport), info_), drOk, {}};
    else
        result_ = {nullptr, started.result, std::move(started.error)};
    over_ = true;
    return true;
}

void TcpOpening::Wants(std::vector<pollfd>& fds) const {
    if (over_)
        return;
    if (handshake_)
        handshake_->Wants(fds);
    else
        race_.Wants(fds);
}

std::int64_t TcpOpening::WakeMs() const {
    if (over_)
        return NoWake;
    return handshake_ ? handshake_->WakeMs() : race_.WakeMs();
}

} // namespace net
