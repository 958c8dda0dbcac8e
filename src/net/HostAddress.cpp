/*
 * Builds, parses and prints addresses of either family over one sixteen-byte store, with the
 * family flag deciding how many bytes count.
 */
#include "net/HostAddress.h"

#include <algorithm>
#include <arpa/inet.h>

namespace net {

HostAddress HostAddress::V4(const IpAddress& a) {
    HostAddress h;
    std::copy(a.begin(), a.end(), h.bytes_.begin());
    return h;
}

HostAddress HostAddress::V6(const Ip6Address& a) {
    HostAddress h;
    h.v6_ = true;
    h.bytes_ = a;
    return h;
}

std::optional<HostAddress> HostAddress::Parse(std::string_view text) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    IpAddress v4{};
    if (::inet_pton(AF_INET, s.c_str(), v4.data()) == 1)
        return V4(v4);
    Ip6Address v6{};
    if (::inet_pton(AF_INET6, s.c_str(), v6.data()) == 1)
        return V6(v6);
    return std::nullopt;
}

IpAddress HostAddress::Ipv4() const {
    IpAddress a{};
    if (!v6_)
        std::copy_n(bytes_.begin(), a.size(), a.begin());
    return a;
}

bool HostAddress::Unspecified() const {
    // Checking all sixteen bytes also suits IPv4, because V4 leaves the last twelve zero.
    return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b == 0; });
}

std::string HostAddress::Text() const {
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(v6_ ? AF_INET6 : AF_INET, bytes_.data(), text, sizeof text);
    return text;
}

std::string HostAddress::WithPort(std::uint16_t port) const {
    const std::string p = ":" + std::to_string(port);
    return v6_ ? "[" + Text() + "]" + p : Text() + p;
}

} // namespace net
