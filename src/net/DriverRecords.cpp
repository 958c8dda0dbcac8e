/*
 * Converts between the raw records exchanged with the driver and the address and string types used
 * elsewhere. TDriverInfo keeps its fields at fixed offsets in one byte array, so a getter reads
 * back what the matching setter wrote. The connection and address-list records carry a family byte
 * that selects how address bytes become a HostAddress.
 */
#include "net/DriverRecords.h"

#include <algorithm>

namespace net {

IpAddress TDriverInfo::NameServer() const {
    IpAddress a{};
    std::copy_n(Bytes.begin() + NameServerOffset, a.size(), a.begin());
    return a;
}

std::vector<IpAddress> TDriverInfo::NameServers() const {
    std::vector<IpAddress> servers;
    for (std::size_t i = 0; i < MaxNameServers; ++i) {
        IpAddress a{};
        std::copy_n(Bytes.begin() + NameServerOffset + 4 * i, a.size(), a.begin());
        // A zero slot is skipped rather than ending the loop, so a server at offset 20 is still
        // returned when offset 16 is empty.
        if (a != IpAddress{})
            servers.push_back(a);
    }
    return servers;
}

base::String TDriverInfo::Domains() const {
    const std::uint8_t len = Bytes[DomainsOffset];
    const char* text = reinterpret_cast<const char*>(Bytes.data() + DomainsOffset + 1);
    return base::String(std::string_view(text, len));
}

void TDriverInfo::SetNameServer(const IpAddress& addr) {
    std::copy(addr.begin(), addr.end(), Bytes.begin() + NameServerOffset);
}

void TDriverInfo::SetNameServers(const std::vector<IpAddress>& servers) {
    for (std::size_t i = 0; i < MaxNameServers; ++i) {
        // Slots beyond the list are zeroed, so servers from an earlier, longer list do not linger.
        const IpAddress a = i < servers.size() ? servers[i] : IpAddress{};
        std::copy(a.begin(), a.end(), Bytes.begin() + NameServerOffset + 4 * i);
    }
}

void TDriverInfo::SetDomains(std::string_view domains) {
    // The length must fit its single byte, so longer text is cut at 255 characters.
    const std::size_t len = std::min<std::size_t>(domains.size(), 255);
    Bytes[DomainsOffset] = static_cast<std::uint8_t>(len);
    std::copy_n(domains.begin(), len, Bytes.begin() + DomainsOffset + 1);
}

HostAddress TDriverConnInfo::Local() const {
    return Family == FamilyV6 ? HostAddress::V6(LocalAddr6) : HostAddress::V4(LocalAddr);
}

HostAddress TDriverConnInfo::Remote() const {
    return Family == FamilyV6 ? HostAddress::V6(RemoteAddr6) : HostAddress::V4(RemoteAddr);
}

TDriverAddressList TDriverAddressList::Of(const std::vector<HostAddress>& addresses) {
    TDriverAddressList list;
    // The cap comes before the narrowing cast: 256 addresses give 16 here, where a bare cast would
    // give 0.
    list.Count = static_cast<std::uint8_t>(std::min(addresses.size(), MaxEntries));
    for (std::size_t i = 0; i < list.Count; ++i) {
        list.Entries[i].Family =
            addresses[i].IsV6() ? TDriverConnInfo::FamilyV6 : TDriverConnInfo::FamilyV4;
        list.Entries[i].Addr = addresses[i].Bytes();
    }
    return list;
}

HostAddress TDriverAddressList::AddressOf(const Entry& e) {
    if (e.Family == TDriverConnInfo::FamilyV6)
        return HostAddress::V6(e.Addr);
    IpAddress a{};
    std::copy_n(e.Addr.begin(), a.size(), a.begin());
    return HostAddress::V4(a);
}

} // namespace net
