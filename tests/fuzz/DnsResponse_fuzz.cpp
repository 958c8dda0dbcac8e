// Reads a DNS response made of any bytes. The sanitizers catch a read past the message; the
// checks below catch an answer accepted from a message that cannot carry one.
#include "fuzz/FuzzCheck.h"
#include "net/DnsMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using fuzz::Require;

namespace {

constexpr std::size_t HeaderSize = 12;
// The smallest answer: the root name (1), type, class, time to live, length, address.
constexpr std::size_t SmallestAnswer = 1 + 2 + 2 + 4 + 2 + 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    net::IpAddress addr{};
    const std::span<const std::uint8_t> message(data, size);
    if (!net::ReadDnsResponse(message, addr))
        return 0;
    Require(size >= HeaderSize + SmallestAnswer);
    Require((data[2] & 0x80) != 0); // the response bit
    Require((data[3] & 0x0F) == 0); // response code 0
    const unsigned answers = (data[6] << 8) | data[7];
    Require(answers >= 1);
    return 0;
}
