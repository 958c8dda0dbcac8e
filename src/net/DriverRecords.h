#pragma once

#include "base/ShortString.h"
#include "net/IpAddress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace net {

// The driver's information record. Its layout is the driver's; the client reads only the name
// server (offset 12) and the search-domain list (offset 32, a length byte and the text).
struct TDriverInfo {
    static constexpr std::size_t NameServerOffset = 12;
    static constexpr std::size_t DomainsOffset = 32;

    std::array<std::uint8_t, DomainsOffset + 1 + 255> Bytes{};

    IpAddress NameServer() const;
    base::String Domains() const;
    void SetNameServer(const IpAddress& addr);
    void SetDomains(std::string_view domains);
};

// The connection record a status call points at: addresses in network order, ports big-endian.
struct TDriverConnInfo {
    std::array<std::uint8_t, 4> LocalAddr{};
    std::array<std::uint8_t, 4> RemoteAddr{};
    std::array<std::uint8_t, 2> LocalPort{};
    std::array<std::uint8_t, 2> RemotePort{};

    static std::uint16_t Port(const std::array<std::uint8_t, 2>& bigEndian) {
        return static_cast<std::uint16_t>((bigEndian[0] << 8) | bigEndian[1]);
    }
    static std::array<std::uint8_t, 2> BigEndian(std::uint16_t port) {
        return {static_cast<std::uint8_t>(port >> 8), static_cast<std::uint8_t>(port & 0xFF)};
    }
};
static_assert(sizeof(TDriverConnInfo) == 12, "the connection record is 12 bytes");

} // namespace net
