#pragma once

#include "net/DriverRecords.h"
#include "net/HostAddress.h"
#include "net/IpAddress.h"

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>

namespace net {

sockaddr_in ToSockAddr(const IpAddress& addr, std::uint16_t port);
IpAddress AddressOf(const sockaddr_in& sa);
std::uint16_t PortOf(const sockaddr_in& sa);

// A socket address of either family, with the length the system calls want.
struct AnySockAddr {
    sockaddr_storage storage{};
    socklen_t length = 0;
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    int Family() const { return storage.ss_family; }
};
AnySockAddr ToSockAddr(const HostAddress& addr, std::uint16_t port);
// The wildcard address of the family, for binding a local port.
AnySockAddr AnyLocal(bool v6, std::uint16_t port);

// The addresses of a connected socket, in the layout of the status call's record.
TDriverConnInfo ConnInfoOf(int fd);

} // namespace net
