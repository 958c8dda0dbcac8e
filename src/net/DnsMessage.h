#pragma once

#include "net/IpAddress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace net {

inline constexpr std::size_t DnsMessageSize = 512;
using DnsBuffer = std::array<std::uint8_t, DnsMessageSize>;

// Writes an A query for the name into the buffer and returns its length (16 + labels). Returns
// 0, writing nothing, for a name that cannot go into a query: an empty one, one with an empty
// label (two dots in a row, a leading dot) or with a label longer than 63 bytes, whose length
// byte a server would read as a compression pointer or reject.
std::size_t BuildDnsQuery(std::string_view name, std::uint16_t id, DnsBuffer& buffer);

// Reads a response: true, with the data of the last type-1 answer in the address, when the
// response bit is set, the response code is 0 and at least one address answer is present.
// Nothing beyond the message's bytes is read; a response whose names, counts or lengths run
// past them fails.
bool ReadDnsResponse(std::span<const std::uint8_t> message, IpAddress& addr);

} // namespace net
