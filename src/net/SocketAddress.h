#pragma once

#include "net/DriverRecords.h"
#include "net/IpAddress.h"

#include <cstdint>
#include <netinet/in.h>

namespace net {

sockaddr_in ToSockAddr(const IpAddress& addr, std::uint16_t port);
IpAddress AddressOf(const sockaddr_in& sa);
std::uint16_t PortOf(const sockaddr_in& sa);
// The addresses of a connected socket, in the layout of the status call's record.
TDriverConnInfo ConnInfoOf(int fd);

} // namespace net
