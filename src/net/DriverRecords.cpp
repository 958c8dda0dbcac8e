/*
 * Reads and writes two fields of the driver's record in place, at fixed offsets within one byte
 * array.
 */
#include "net/DriverRecords.h"

#include <algorithm>

namespace net {

IpAddress TDriverInfo::NameServer() const {
    IpAddress a{};
    std::copy_n(Bytes.begin() + NameServerOffset, a.size(), a.begin());
    return a;
}

base::String TDriverInfo::Domains() const {
    const std::uint8_t len = Bytes[DomainsOffset];
    const char* text = reinterpret_cast<const char*>(Bytes.data() + DomainsOffset + 1);
    return base::String(std::string_view(text, len));
}

void TDriverInfo::SetNameServer(const IpAddress& addr) {
    std::copy(addr.begin(), addr.end(), Bytes.begin() + NameServerOffset);
}

void TDriverInfo::SetDomains(std::string_view domains) {
    // The length must fit its single byte; at 255 the text ends exactly at the end of Bytes (32 +
    // 1 + 255 = 288).
    const std::size_t len = std::min<std::size_t>(domains.size(), 255);
    Bytes[DomainsOffset] = static_cast<std::uint8_t>(len);
    std::copy_n(domains.begin(), len, Bytes.begin() + DomainsOffset + 1);
}

} // namespace net
