// Reads a DNS response made of any bytes as the answer to a fixed query, once as an A and once
// as an AAAA question. The sanitizers catch a read past the message; the checks below catch an
// answer accepted that does not answer the query: another ID, question, type or class, a
// truncated or failed response, or an address the message does not carry.
#include "fuzz/FuzzCheck.h"
#include "net/DnsMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using fuzz::Require;

namespace {

constexpr std::size_t HeaderSize = 12;
constexpr std::uint16_t QueryId = 0x1234;
constexpr const char* QueryName = "irc.example.net";

char Lower(std::uint8_t c) {
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

// The question section must repeat the query's own bytes, letters in any case.
void RequireSameQuestion(std::span<const std::uint8_t> message,
                         std::span<const std::uint8_t> query) {
    const std::size_t length = query.size() - HeaderSize;
    Require(message.size() >= HeaderSize + length);
    for (std::size_t i = HeaderSize; i < query.size(); ++i)
        Require(Lower(message[i]) == Lower(query[i]));
}

// Each address is the data of a record of its length somewhere in the message.
void RequireCarried(std::span<const std::uint8_t> message, const net::HostAddress& a) {
    const std::size_t n = a.IsV6() ? 16 : 4;
    const std::uint8_t lengthWord[2] = {0, static_cast<std::uint8_t>(n)};
    bool found = false;
    for (std::size_t at = HeaderSize; !found && at + 2 + n <= message.size(); ++at) {
        found = std::equal(lengthWord, lengthWord + 2, message.begin() + static_cast<long>(at)) &&
                std::equal(a.Bytes().begin(), a.Bytes().begin() + static_cast<long>(n),
                           message.begin() + static_cast<long>(at + 2));
    }
    Require(found);
}

void Check(std::span<const std::uint8_t> message, std::uint16_t type) {
    net::DnsBuffer query{};
    const std::size_t built = net::BuildDnsQuery(QueryName, QueryId, type, query);
    const std::span<const std::uint8_t> asked(query.data(), built);
    const net::DnsQuestion question = *net::ReadDnsQuestion(asked);
    const net::DnsAnswer answer = net::ReadDnsAnswer(message, question);
    if (answer.status == net::DnsStatus::NotAnAnswer)
        return;
    // Anything that counts as an answer answers this query.
    Require(message.size() >= HeaderSize);
    Require(((message[0] << 8) | message[1]) == QueryId);
    Require((message[2] & 0x80) != 0); // the response bit
    Require(((message[4] << 8) | message[5]) == 1);
    RequireSameQuestion(message.first(std::min(message.size(), net::DnsMessageSize)), asked);
    if (answer.status != net::DnsStatus::Found) {
        Require(answer.addresses.empty());
        return;
    }
    Require((message[2] & 0x02) == 0); // not truncated
    Require((message[3] & 0x0F) == 0); // response code 0
    Require(static_cast<std::size_t>((message[6] << 8) | message[7]) >= answer.addresses.size());
    for (const net::HostAddress& a : answer.addresses) {
        Require(a.IsV6() == (type == net::DnsTypeAaaa));
        RequireCarried(message.first(std::min(message.size(), net::DnsMessageSize)), a);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> message(data, size);
    Check(message, net::DnsTypeA);
    Check(message, net::DnsTypeAaaa);
    return 0;
}
