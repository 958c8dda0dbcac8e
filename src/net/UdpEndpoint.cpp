/*
 * Exchanges IPv4 datagrams with one remote address and port over a non-blocking socket. Open
 * builds the connected socket and hands it to the endpoint; Send makes no wait of its own, while
 * Receive tries the socket first and sleeps in WaitUntil only when nothing has arrived.
 */
#include "net/UdpEndpoint.h"

#include "net/SocketAddress.h"
#include "net/Waiting.h"
#include "platform/Clock.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace net {
namespace {

// ECONNREFUSED on a datagram socket comes from an ICMP port-unreachable reply, so a refusal
// usually shows up in a Send or Receive after the datagram that caused it.
DriverResult SocketError(int error) {
    return error == ECONNREFUSED ? drRefused : drFailed;
}

} // namespace

UdpEndpoint::Opened UdpEndpoint::Open(const IpAddress& remote, std::uint16_t remotePort,
                                      std::uint16_t localPort) {
    FileDescriptor fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid())
        return {nullptr, drNoSocket};
    // Binding must come before connect, which gives an unbound socket a port of the system's
    // choosing; that is what local port 0 asks for.
    if (localPort != 0) {
        const sockaddr_in local = ToSockAddr(IpAddress{}, localPort);
        if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
            return {nullptr, drFailed};
    }
    // A connected datagram socket takes replies from the remote end only.
    const sockaddr_in sa = ToSockAddr(remote, remotePort);
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0)
        return {nullptr, SocketError(errno)};
    return {std::make_unique<UdpEndpoint>(std::move(fd), remote, remotePort), drOk};
}

DriverResult UdpEndpoint::Send(std::span<const std::uint8_t> datagram) {
    for (;;) {
        const ssize_t n = ::send(socket_.Get(), datagram.data(), datagram.size(), MSG_NOSIGNAL);
        if (n >= 0)
            return static_cast<std::size_t>(n) == datagram.size() ? drOk : drFailed;
        if (errno != EINTR)
            return SocketError(errno);
    }
}

UdpEndpoint::Received UdpEndpoint::Receive(std::span<std::uint8_t> into, std::int64_t timeoutMs) {
    // Fixed once, so dropped datagrams and interrupted calls use up the time-out instead of
    // restarting it.
    const std::int64_t deadline = platform::clock().MonotonicMs() + timeoutMs;
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // An empty datagram gives n = 0 and is a valid result here, not an end of stream.
        const ssize_t n = ::recvfrom(socket_.Get(), into.data(), into.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        // The connected socket already filters by source; the check keeps that promise even
        // where a system would not.
        if (n >= 0 && FromRemote(from))
            return {drOk, static_cast<std::size_t>(n)};
        if (n >= 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return {SocketError(errno), 0};
        if (!WaitUntil(socket_.Get(), POLLIN, deadline))
            return {drTimedOut, 0};
    }
}

bool UdpEndpoint::FromRemote(const sockaddr_in& from) const {
    return from.sin_family == AF_INET && AddressOf(from) == remote_ && PortOf(from) == remotePort_;
}

} // namespace net
