/*
 * Converts between the program's address types and the sockaddr records of the system calls, and
 * reads both ends of a socket into a status record. Address bytes are copied unchanged, since both
 * sides keep them in network order; ports are swapped to and from host order. ConnInfoOf passes
 * what the system reports through HostOf and then Note, which picks the fields by family.
 */
#include "net/SocketAddress.h"

#include <cstring>
#include <sys/socket.h>

namespace net {
namespace {

// Any family other than AF_INET6 is read as IPv4. The port comes back in host order through the
// reference.
HostAddress HostOf(const sockaddr_storage& ss, std::uint16_t& port) {
    if (ss.ss_family == AF_INET6) {
        const auto& sa = reinterpret_cast<const sockaddr_in6&>(ss);
        Ip6Address a{};
        std::memcpy(a.data(), &sa.sin6_addr, a.size());
        port = ntohs(sa.sin6_port);
        return HostAddress::V6(a);
    }
    const auto& sa = reinterpret_cast<const sockaddr_in&>(ss);
    port = PortOf(sa);
    return HostAddress::V4(AddressOf(sa));
}

// Fills one end of the record: the IPv4 field, or 0.0.0.0 there and the IPv6 field.
void Note(const HostAddress& host, std::uint16_t port, IpAddress& v4, Ip6Address& v6,
          std::array<std::uint8_t, 2>& bigEndianPort) {
    // The address field of the other family is not written, so it keeps the value the record was
    // built with.
    if (host.IsV6())
        v6 = host.Bytes();
    else
        v4 = host.Ipv4();
    bigEndianPort = TDriverConnInfo::BigEndian(port);
}

} // namespace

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

AnySockAddr ToSockAddr(const HostAddress& addr, std::uint16_t port) {
    AnySockAddr any;
    if (addr.IsV6()) {
        sockaddr_in6 sa{};
        sa.sin6_family = AF_INET6;
        sa.sin6_port = htons(port);
        std::memcpy(&sa.sin6_addr, addr.Bytes().data(), addr.Bytes().size());
        // The record goes to the front of the storage, and the length is that of the family's own
        // record, not of the larger storage.
        std::memcpy(&any.storage, &sa, sizeof sa);
        any.length = sizeof sa;
    } else {
        const sockaddr_in sa = ToSockAddr(addr.Ipv4(), port);
        std::memcpy(&any.storage, &sa, sizeof sa);
        any.length = sizeof sa;
    }
    return any;
}

AnySockAddr AnyLocal(bool v6, std::uint16_t port) {
    // All-zero address bytes are the wildcard in both families; port 0 lets the system choose one
    // when binding.
    return ToSockAddr(v6 ? HostAddress::V6({}) : HostAddress::V4({}), port);
}

TDriverConnInfo ConnInfoOf(int fd) {
    TDriverConnInfo info;
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    std::uint16_t port = 0;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) == 0) {
        const HostAddress local = HostOf(ss, port);
        if (local.IsV6())
            info.Family = TDriverConnInfo::FamilyV6;
        Note(local, port, info.LocalAddr, info.LocalAddr6, info.LocalPort);
    }
    // The length is both input and output, and the first call has overwritten it, so it must be
    // set again. If either call fails, that end of the record keeps its defaults.
    ss = {};
    len = sizeof ss;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len) == 0) {
        const HostAddress remote = HostOf(ss, port);
        Note(remote, port, info.RemoteAddr, info.RemoteAddr6, info.RemotePort);
    }
    return info;
}

} // namespace net
