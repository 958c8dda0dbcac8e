#pragma once

#include "net/IpAddress.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// An IPv6 address as sixteen bytes in network order.
using Ip6Address = std::array<std::uint8_t, 16>;

// One address of a host in either family, as the resolver finds it and a connection is made
// to it. IPv4 addresses keep their four bytes at the front.
class HostAddress {
public:
    HostAddress() = default;
    static HostAddress V4(const IpAddress& a);
    static HostAddress V6(const Ip6Address& a);
    // A numeric address in the usual text form ("10.1.2.3", "2001:db8::1"), strictly read.
    static std::optional<HostAddress> Parse(std::string_view text);

    bool IsV6() const { return v6_; }
    IpAddress Ipv4() const;
    const Ip6Address& Bytes() const { return bytes_; }
    // 0.0.0.0 or ::, which names no host.
    bool Unspecified() const;
    std::string Text() const;
    // The address and port as they are written in a host text: "10.1.2.3:6667", "[::1]:6667".
    std::string WithPort(std::uint16_t port) const;

    bool operator==(const HostAddress&) const = default;

private:
    bool v6_ = false;
    Ip6Address bytes_{};
};

} // namespace net
