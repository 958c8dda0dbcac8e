#include "net/Resolver.h"

#include "net/HostPort.h"
#include "net/HostsFile.h"
#include "net/IpText.h"
#include "net/TcpDriver.h"
#include "net/Waiting.h"
#include "platform/Clock.h"
#include "platform/Console.h"

#include <cerrno>
#include <random>
#include <string_view>
#include <sys/random.h>

namespace net {
namespace {

constexpr std::uint16_t DnsPort = 53;
constexpr std::int64_t DnsTimeoutMs = 10'000;

std::string& HostsPath() {
    static std::string path = DefaultHostsFile;
    return path;
}

std::vector<IpAddress> NameServers() {
    return DriverInfo ? DriverInfo->NameServers() : std::vector<IpAddress>{};
}

base::String DomainList() {
    base::String list = DriverInfo ? DriverInfo->Domains() : base::String();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == ',')
            list[i] = ' ';
    }
    return list;
}

// Takes the first blank-separated word off the front of the list.
std::string_view NextWord(std::string_view& list) {
    const std::size_t start = list.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        list = {};
        return {};
    }
    list.remove_prefix(start);
    const std::size_t end = std::min(list.find(' '), list.size());
    const std::string_view word = list.substr(0, end);
    list.remove_prefix(end);
    return word;
}

// Positions count from 1; one past the end of the text holds no character.
bool IsAt(const base::String& text, std::uint16_t position, char c) {
    return position >= 1 && position <= text.size() && text[position - 1] == c;
}

// How the look-up of one candidate name ended.
struct NameLookup {
    std::vector<HostAddress> addresses;
    std::string problem; // an answer that could not be used: the search stops here
};

std::string ProblemWith(DnsStatus status, const base::String& name) {
    if (status == DnsStatus::Truncated)
        return "the name server's answer for " + name.str() + " was truncated";
    if (status == DnsStatus::BadAddressLength)
        return "the name server's answer for " + name.str() + " has an address of the wrong length";
    return {};
}

// A, then AAAA for the same name. A name that does not exist, or a server that is silent,
// has nothing more to say, so AAAA is asked only after an answer that leaves room for it.
NameLookup LookUpName(const base::String& name) {
    NameLookup result;
    for (const std::uint16_t type : {DnsTypeA, DnsTypeAaaa}) {
        const DnsResult r = DnsQuery(name, type);
        result.problem = ProblemWith(r.answer.status, name);
        if (!result.problem.empty()) {
            result.addresses.clear();
            return result;
        }
        result.addresses.insert(result.addresses.end(), r.answer.addresses.begin(),
                                r.answer.addresses.end());
        if (!r.answered || r.answer.status == DnsStatus::NameError)
            return result;
    }
    return result;
}

NameLookup LookUpWithDomains(const base::String& host) {
    const base::String list = DomainList();
    std::string_view rest = list.view();
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        NameLookup found = LookUpName(host + "." + word);
        if (!found.addresses.empty() || !found.problem.empty())
            return found;
    }
    return LookUpName(host);
}

void ReportNotFound(const base::String& host, const std::string& problem) {
    std::string line = "Error - unable to locate " + host.str();
    if (!problem.empty())
        line += ": " + problem;
    platform::console().WriteLine(line);
}

std::vector<HostAddress> LookUpHost(base::String host) {
    const bool absolute = !host.empty() && host.back() == '.';
    if (absolute)
        host.resize(host.size() - 1);
    // The hosts file comes first, as with every resolver of this system, so local names work
    // without a name server.
    std::vector<HostAddress> local = LookupHostsFileAll(HostsFile(), host.view());
    if (!local.empty())
        return local;
    NameLookup found = absolute ? LookUpName(host) : LookUpWithDomains(host);
    if (found.addresses.empty())
        ReportNotFound(host, found.problem);
    return found.addresses;
}

// Resolves the host part of the text. A numeric IPv4 text builds on `base`, whose bytes past
// the last number read stay; the position is left on the ":" that may follow the host.
std::vector<HostAddress> ResolveHostAll(const base::String& text, IpAddress base,
                                        std::uint16_t& position) {
    ParseDottedQuad(text, base, position);
    if (position != 0)
        return {HostAddress::V4(base)};
    const HostPort parts = SplitHostPort(text.view());
    position = static_cast<std::uint16_t>(parts.hostEnd + 1);
    if (!parts.bracketed)
        return LookUpHost(base::String(parts.host));
    // Brackets hold an IPv6 address, never a name: nothing is looked up.
    const std::optional<HostAddress> literal = HostAddress::Parse(parts.host);
    if (parts.closed && literal && literal->IsV6())
        return {*literal};
    ReportNotFound(base::String(parts.host), "not an IPv6 address");
    return {};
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
    if (!IsAt(text, position, ':'))
        return false;
    ++position;
    const bool tls = IsAt(text, position, '+');
    if (tls)
        ++position;
    port = ParseNumber(text, position);
    return tls;
}

// Waits for the answer to the question from the endpoint, dropping every datagram that is not
// one, until the time-out.
bool AwaitAnswer(const DnsQuestion& question, DnsBuffer& buffer, std::uint16_t& length,
                 TSocketRec& rec) {
    const std::int64_t deadline = platform::clock().MonotonicMs() + DnsTimeoutMs;
    for (std::int64_t left = DnsTimeoutMs; left > 0;
         left = deadline - platform::clock().MonotonicMs()) {
        const auto seconds = static_cast<std::uint16_t>((left + 999) / 1000);
        std::uint16_t received = 0, extra1 = 0, extra2 = 0;
        if (!UdpReceive(buffer, DnsMessageSize, seconds, received, extra1, extra2, rec))
            return false;
        const std::span<const std::uint8_t> reply(buffer.data(), received);
        if (ReadDnsAnswer(reply, question).status != DnsStatus::NotAnAnswer) {
            length = received;
            return true;
        }
    }
    return false;
}

bool ExchangeWith(const IpAddress& server, const DnsBuffer& query, std::uint16_t queryLength,
                  const DnsQuestion& question, DnsBuffer& buffer, std::uint16_t& length) {
    TSocketRec rec;
    bool ok = UdpOpen(server, 0, DnsPort, rec);
    if (ok)
        ok = UdpSend(query, queryLength, 0, 0, rec);
    if (ok)
        ok = AwaitAnswer(question, buffer, length, rec);
    UdpClose(rec);
    return ok;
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
    std::uint16_t position = 0;
    std::vector<HostAddress> found = ResolveHostAll(text, FirstIpv4(addrs, {}), position);
    if (!found.empty())
        addrs = std::move(found);
    return ReadPort(text, position, port);
}

base::String HostOfHostPort(const base::String& text) {
    base::String host(SplitHostPort(text.view()).host);
    if (!host.empty() && host.back() == '.')
        host.resize(host.size() - 1);
    return host;
}

void ResolveHost(const base::String& text, IpAddress& addr, std::uint16_t& position) {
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
    if (built == 0)
        return {};
    auto length = static_cast<std::uint16_t>(built);
    const std::optional<DnsQuestion> question =
        ReadDnsQuestion(std::span<const std::uint8_t>(buffer.data(), length));
    if (!question || !DnsExchange(buffer, length))
        return {};
    return {true, ReadDnsAnswer(std::span<const std::uint8_t>(buffer.data(), length), *question)};
}

bool DnsExchange(DnsBuffer& buffer, std::uint16_t& length) {
    const DnsBuffer query = buffer;
    const std::optional<DnsQuestion> question =
        ReadDnsQuestion(std::span<const std::uint8_t>(query.data(), length));
    if (!question)
        return false;
    for (const IpAddress& server : NameServers()) {
        if (ExchangeWith(server, query, length, *question, buffer, length))
            return true;
    }
    return false;
}

} // namespace net
