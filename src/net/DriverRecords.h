#pragma once

#include "base/ShortString.h"
#include "net/HostAddress.h"
#include "net/IpAddress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace net {

// The driver's information record. Its layout is the driver's: the first name server at offset
// 12, up to two more at 16 and 20 (0.0.0.0 where there is none), and the search-domain list at
// offset 32 (a length byte and the text).
struct TDriverInfo {
    static constexpr std::size_t NameServerOffset = 12;
    static constexpr std::size_t MaxNameServers = 3;
    static constexpr std::size_t DomainsOffset = 32;

    std::array<std::uint8_t, DomainsOffset + 1 + 255> Bytes{};

    IpAddress NameServer() const;
    // The name servers to ask in turn, the first one first.
    std::vector<IpAddress> NameServers() const;
    base::String Domains() const;
    void SetNameServer(const IpAddress& addr);
    // Keeps the first MaxNameServers of the list.
    void SetNameServers(const std::vector<IpAddress>& servers);
    void SetDomains(std::string_view domains);
};

// The connection record a status call points at: addresses in network order, ports big-endian.
// The first 12 bytes are the IPv4 record every caller knows; an IPv6 connection shows 0.0.0.0
// there and its addresses in the fields that follow, which are this driver's own.
struct TDriverConnInfo {
    static constexpr std::uint8_t FamilyV4 = 4;
    static constexpr std::uint8_t FamilyV6 = 6;

    std::array<std::uint8_t, 4> LocalAddr{};
    std::array<std::uint8_t, 4> RemoteAddr{};
    std::array<std::uint8_t, 2> LocalPort{};
    std::array<std::uint8_t, 2> RemotePort{};
    std::uint8_t Family = FamilyV4;
    Ip6Address LocalAddr6{};
    Ip6Address RemoteAddr6{};

    HostAddress Local() const;
    HostAddress Remote() const;

    static std::uint16_t Port(const std::array<std::uint8_t, 2>& bigEndian) {
        return static_cast<std::uint16_t>((bigEndian[0] << 8) | bigEndian[1]);
    }
    static std::array<std::uint8_t, 2> BigEndian(std::uint16_t port) {
        return {static_cast<std::uint8_t>(port >> 8), static_cast<std::uint8_t>(port & 0xFF)};
    }
};
static_assert(offsetof(TDriverConnInfo, RemotePort) == 10 &&
                  offsetof(TDriverConnInfo, Family) == 12,
              "the IPv4 connection record keeps its 12 bytes in front");

// What a TCP open with the address-list option reads at DS:SI and writes back: the addresses to
// try, in the order given, and how each attempt went. This record is the driver's own.
struct TDriverAddressList {
    static constexpr std::size_t MaxEntries = 16;
    static constexpr std::uint8_t NoWinner = 0xFF;

    struct Entry {
        std::uint8_t Family = TDriverConnInfo::FamilyV4;
        std::array<std::uint8_t, 16> Addr{}; // an IPv4 address in the first four bytes
        std::uint8_t Tried = 0;              // out: 1 when an attempt was started
        std::uint8_t Result = 0;             // out: how the attempt ended
    };

    std::uint8_t Count = 0;
    std::array<Entry, MaxEntries> Entries{};
    std::uint8_t Winner = NoWinner; // out: the entry that connected

    // Takes the first MaxEntries addresses.
    static TDriverAddressList Of(const std::vector<HostAddress>& addresses);
    static HostAddress AddressOf(const Entry& e);
};

// What fnWaits writes for a handle: the descriptors to poll() and for what, and how many
// milliseconds from now its next step is due whatever poll() finds (-1: none). A driver without
// descriptors of its own leaves the list empty. This record is the driver's own.
struct TDriverWaits {
    static constexpr std::size_t MaxFds = 16;
    struct Fd {
        int fd = -1;
        short events = 0;
    };

    std::uint8_t Count = 0;
    std::array<Fd, MaxFds> Fds{};
    std::int32_t WakeInMs = -1;
};

} // namespace net
