#pragma once

#include "net/HostAddress.h"
#include "net/IpAddress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr std::size_t DnsMessageSize = 512;
using DnsBuffer = std::array<std::uint8_t, DnsMessageSize>;

inline constexpr std::uint16_t DnsTypeA = 1;
inline constexpr std::uint16_t DnsTypeCname = 5;
inline constexpr std::uint16_t DnsTypeAaaa = 28;
inline constexpr std::uint16_t DnsClassIn = 1;

// Writes a query of the type (A unless told) for the name into the buffer and returns its
// length (16 + labels). Returns 0, writing nothing, for a name that cannot go into a query: an
// empty one, one with an empty label (two dots in a row, a leading dot) or with a label longer
// than 63 bytes, whose length byte a server would read as a compression pointer or reject.
std::size_t BuildDnsQuery(std::string_view name, std::uint16_t id, DnsBuffer& buffer);
std::size_t BuildDnsQuery(std::string_view name, std::uint16_t id, std::uint16_t type,
                          DnsBuffer& buffer);

// What a query asked: its ID, its name as labels on the wire with the letters lowercased, and
// its type. The class is always Internet.
struct DnsQuestion {
    std::uint16_t id = 0;
    std::string wireName;
    std::uint16_t type = DnsTypeA;
};
// Reads the question back out of a query built by BuildDnsQuery.
std::optional<DnsQuestion> ReadDnsQuestion(std::span<const std::uint8_t> query);

enum class DnsStatus {
    NotAnAnswer,      // not a response to this question: another ID, name, type or class
    Found,            // addresses for the name
    NoAddress,        // the name exists, but no address of the type asked for
    NameError,        // the name does not exist (response code 3)
    ServerError,      // any other non-zero response code
    Truncated,        // the TC bit: the answer did not fit and cannot be trusted whole
    BadAddressLength, // an address record whose data is not 4 (A) or 16 (AAAA) bytes
    Malformed,        // names, counts or lengths that run past the message
};

struct DnsAnswer {
    DnsStatus status = DnsStatus::NotAnAnswer;
    std::vector<HostAddress> addresses; // in the order of the message, when Found
};

// Reads a response to the question. It is taken as an answer only when the response bit is set,
// the ID and the one question (name without regard to letter case, type, class Internet)
// match; then the TC bit, the response code and the records are looked at. Addresses come only
// from records of the type asked, class Internet, whose owner is the name asked or the end of
// the CNAME chain that starts there; records for other owners are passed over. Nothing beyond
// the message's bytes (and never past 512) is read; compression pointers are followed only
// backwards and only so far.
DnsAnswer ReadDnsAnswer(std::span<const std::uint8_t> message, const DnsQuestion& question);

// An A question's answer as one address: true, with the last address of the answer, when
// ReadDnsAnswer finds any.
bool ReadDnsResponse(std::span<const std::uint8_t> message, const DnsQuestion& question,
                     IpAddress& addr);

} // namespace net
