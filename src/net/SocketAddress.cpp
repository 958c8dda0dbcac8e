/*
 * Converts between the driver's address and port values and the socket structures of the host.
 * Address bytes are copied unchanged, since both sides keep them in network order, while ports are
 * converted to and from host order.
 */
#include "net/SocketAddress.h"

#include <cstring>
#include <sys/socket.h>

namespace net {

sockaddr_in ToSockAddr(const IpAddress& addr, std::uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    std::memcpy(&sa.sin_addr.s_addr, addr.data(), addr.size());
    return sa;
}

IpAddress AddressOf(const sockaddr_in& sa) {
    IpAddress a{};
    std::memcpy(a.data(), &sa.sin_addr.s_addr, a.size());
    return a;
}

std::uint16_t PortOf(const sockaddr_in& sa) {
    return ntohs(sa.sin_port);
}

TDriverConnInfo ConnInfoOf(int fd) {
    TDriverConnInfo info;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    // If the call fails, the local fields keep the values a new record starts with; the remote
    // half is handled separately.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0) {
        info.LocalAddr = AddressOf(sa);
        info.LocalPort = TDriverConnInfo::BigEndian(PortOf(sa));
    }
    sa = {};
    // The calls write the actual size back into len, so it has to be set again before the second
    // one.
    len = sizeof sa;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0) {
        info.RemoteAddr = AddressOf(sa);
        info.RemotePort = TDriverConnInfo::BigEndian(PortOf(sa));
    }
    return info;
}

} // namespace net
