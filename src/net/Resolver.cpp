/*
 * Offers blocking resolver calls on top of look-ups that advance in steps. A server text goes into
 * a TServerLookup, which is run to its end; its addresses and its position in the text are then
 * used to read the port. ResolveServer is made of the same start and take halves that a stepping
 * caller uses, so both routes give the same result. The DnsQuery functions instead send a single
 * question through DnsExchange. The hosts file path is state shared by the whole process.
 */
#include "net/Resolver.h"

#include "net/DnsExchange.h"
#include "net/HostPort.h"
#include "net/IpText.h"
#include "net/ServerLookup.h"
#include "platform/Console.h"

#include <cerrno>
#include <random>
#include <string_view>
#include <sys/random.h>

namespace net {
namespace {

std::string& HostsPath() {
    static std::string path = DefaultHostsFile;
    return path;
}

// Positions count from 1; one past the end of the text holds no character.
bool IsAt(const base::String& text, std::uint16_t position, char c) {
    // Position 0 is refused first, as position - 1 would otherwise index far outside the text.
    return position >= 1 && position <= text.size() && text[position - 1] == c;
}

// Resolves the host part of the text, waiting for the name servers; a name that cannot be
// found is reported on the console. The position is left on the ":" that may follow the host.
std::vector<HostAddress> ResolveHostAll(const base::String& text, IpAddress base,
                                        std::uint16_t& position) {
    TServerLookup lookup(text, base);
    StepToEnd(lookup);
    if (!lookup.Failure().empty())
        platform::console().WriteLine(lookup.Failure());
    position = lookup.Position();
    return lookup.Addresses();
}

IpAddress FirstIpv4(const std::vector<HostAddress>& addrs, const IpAddress& otherwise) {
    for (const HostAddress& a : addrs) {
        if (!a.IsV6())
            return a.Ipv4();
    }
    return otherwise;
}

// Reads ":port" or ":+port" at the position; true for the "+".
bool ReadPort(const base::String& text, std::uint16_t position, std::uint16_t& port) {
    // Without a colon the port keeps the caller's value, which can thus serve as a default.
    if (!IsAt(text, position, ':'))
        return false;
    ++position;
    const bool tls = IsAt(text, position, '+');
    if (tls)
        ++position;
    port = ParseNumber(text, position);
    return tls;
}

} // namespace

void SetHostsFile(std::string path) {
    HostsPath() = std::move(path);
}

const std::string& HostsFile() {
    return HostsPath();
}

void ResetResolverState() {
    HostsPath() = DefaultHostsFile;
}

std::uint16_t NewDnsQueryId() {
    std::uint16_t id = 0;
    for (;;) {
        const ssize_t n = ::getrandom(&id, sizeof id, 0);
        if (n == static_cast<ssize_t>(sizeof id))
            return id;
        // An interrupted call or a short read is tried again; any other error leaves the loop for
        // the fallback below.
        if (n < 0 && errno != EINTR)
            break;
    }
    // Without getrandom (a kernel older than 3.17) the library's device still draws on the
    // system's source.
    std::random_device device;
    return static_cast<std::uint16_t>(device());
}

void ResolveHostPort(const base::String& text, IpAddress& addr, std::uint16_t& port) {
    std::uint16_t position = 0;
    ResolveHost(text, addr, position);
    if (IsAt(text, position, ':')) {
        ++position;
        port = ParseNumber(text, position);
    }
}

bool ResolveHostPortTls(const base::String& text, IpAddress& addr, std::uint16_t& port) {
    std::uint16_t position = 0;
    ResolveHost(text, addr, position);
    return ReadPort(text, position, port);
}

bool ResolveServer(const base::String& text, std::vector<HostAddress>& addrs, std::uint16_t& port) {
    const std::unique_ptr<TServerLookup> lookup = StartServerLookup(text, addrs);
    StepToEnd(*lookup);
    if (!lookup->Failure().empty())
        platform::console().WriteLine(lookup->Failure());
    return TakeServerLookup(*lookup, text, addrs, port);
}

std::unique_ptr<TServerLookup> StartServerLookup(const base::String& text,
                                                 const std::vector<HostAddress>& addrs) {
    // With no IPv4 address in the list, the look-up builds on 0.0.0.0.
    return std::make_unique<TServerLookup>(text, FirstIpv4(addrs, {}));
}

bool TakeServerLookup(const TServerLookup& lookup, const base::String& text,
                      std::vector<HostAddress>& addrs, std::uint16_t& port) {
    // A failed look-up keeps the old addresses, yet the port below is still read from the text.
    if (!lookup.Addresses().empty())
        addrs = lookup.Addresses();
    // For "irc:+6697" the look-up's position is 4, the colon; "+" is at 5 and the digits start at
    // 6, so the port becomes 6697 and the result is true.
    return ReadPort(text, lookup.Position(), port);
}

base::String HostOfHostPort(const base::String& text) {
    base::String host(SplitHostPort(text.view()).host);
    // A final dot marks an absolute name and is no part of the name to compare;
    // "irc.example.:6697" gives "irc.example".
    if (!host.empty() && host.back() == '.')
        host.resize(host.size() - 1);
    return host;
}

void ResolveHost(const base::String& text, IpAddress& addr, std::uint16_t& position) {
    // The old address has two uses: the base for a partly written numeric address, and the value
    // kept when no IPv4 address is found.
    addr = FirstIpv4(ResolveHostAll(text, addr, position), addr);
}

bool DnsQuery(const base::String& name, IpAddress& addr) {
    const DnsResult r = DnsQuery(name, DnsTypeA);
    if (r.answer.status != DnsStatus::Found)
        return false;
    addr = r.answer.addresses.front().Ipv4();
    return true;
}

DnsResult DnsQuery(const base::String& name, std::uint16_t type) {
    DnsBuffer buffer{};
    const std::size_t built = BuildDnsQuery(name.view(), NewDnsQueryId(), type, buffer);
    // Zero means no query could be built, so nothing is sent and the result stays unanswered.
    if (built == 0)
        return {};
    auto length = static_cast<std::uint16_t>(built);
    // The question must be read before the exchange, which overwrites the buffer with the answer;
    // the answer is then checked against it.
    const std::optional<DnsQuestion> question =
        ReadDnsQuestion(std::span<const std::uint8_t>(buffer.data(), length));
    if (!question || !DnsExchange(buffer, length))
        return {};
    return {true, ReadDnsAnswer(std::span<const std::uint8_t>(buffer.data(), length), *question)};
}

bool DnsExchange(DnsBuffer& buffer, std::uint16_t& length) {
    TDnsExchange exchange(buffer, length);
    StepToEnd(exchange);
    // Buffer and length still hold the query when no server answered.
    if (!exchange.Answered())
        return false;
    buffer = exchange.Answer();
    length = exchange.AnswerLength();
    return true;
}

} // namespace net
