#pragma once

#include <array>
#include <cstdint>

namespace net {

// An IPv4 address as four bytes in network order, first octet first.
using IpAddress = std::array<std::uint8_t, 4>;

} // namespace net
