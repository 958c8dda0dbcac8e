/*
 * Turns "host:port" text into an address and a port. ResolveHost tries a dotted address, then the
 * hosts file, then DNS, and leaves a position from which its callers read the port. A DNS query is
 * built in a buffer, exchanged over the driver's UDP calls and parsed from the same buffer. The
 * query ID and the hosts file path are shared by all lookups, and the name server and search
 * domains come from DriverInfo, so without a driver only the first two ways can succeed.
 */
#include "net/Resolver.h"

#include "net/HostsFile.h"
#include "net/IpText.h"
#include "net/TcpDriver.h"
#include "platform/Console.h"

#include <string_view>

namespace net {

std::uint16_t DnsQueryId = 1;

namespace {

constexpr std::uint16_t DnsPort = 53;
// The wait applies to each query, so a name tried under several search domains can take a multiple
// of it.
constexpr std::uint16_t DnsTimeoutSeconds = 10;

std::string& HostsPath() {
    static std::string path = DefaultHostsFile;
    return path;
}

IpAddress NameServer() {
    // An all-zero address stands for "no name server"; DnsExchange tests for it.
    return DriverInfo ? DriverInfo->NameServer() : IpAddress{};
}

base::String DomainList() {
    base::String list = DriverInfo ? DriverInfo->Domains() : base::String();
    // Domains may be separated by commas, but NextWord splits at blanks only.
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
    // For the last word find returns npos, which min turns into the length of the list.
    const std::size_t end = std::min(list.find(' '), list.size());
    const std::string_view word = list.substr(0, end);
    list.remove_prefix(end);
    return word;
}

// Positions count from 1; one past the end of the text holds no character.
bool IsAt(const base::String& text, std::uint16_t position, char c) {
    return position >= 1 && position <= text.size() && text[position - 1] == c;
}

// The bare name comes last: with the domains "a.org b.org", the host "irc" is asked for as
// irc.a.org, irc.b.org and then irc. The words are views into `list`, which therefore has to
// outlive the loop.
bool QueryWithDomains(const base::String& host, IpAddress& addr) {
    const base::String list = DomainList();
    std::string_view rest = list.view();
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        if (DnsQuery(host + "." + word, addr))
            return true;
    }
    return DnsQuery(host, addr);
}

} // namespace

void SetHostsFile(std::string path) {
    HostsPath() = std::move(path);
}

const std::string& HostsFile() {
    return HostsPath();
}

void ResetResolverState() {
    DnsQueryId = 1;
    HostsPath() = DefaultHostsFile;
}

void ResolveHostPort(const base::String& text, IpAddress& addr, std::uint16_t& port) {
    std::uint16_t position = 0;
    ResolveHost(text, addr, position);
    if (IsAt(text, position, ':')) {
        ++position;
        // A colon with no digits after it sets the port to 0, as ParseNumber then reads nothing.
        port = ParseNumber(text, position);
    }
}

bool ResolveHostPortTls(const base::String& text, IpAddress& addr, std::uint16_t& port) {
    std::uint16_t position = 0;
    ResolveHost(text, addr, position);
    if (!IsAt(text, position, ':'))
        return false;
    ++position;
    const bool tls = IsAt(text, position, '+');
    if (tls)
        ++position;
    port = ParseNumber(text, position);
    // The result speaks only of the "+"; a host that was not found does not change it.
    return tls;
}

base::String HostOfHostPort(const base::String& text) {
    base::String host(text.view().substr(0, text.view().find(':')));
    if (!host.empty() && host.back() == '.')
        host.resize(host.size() - 1);
    return host;
}

void ResolveHost(const base::String& text, IpAddress& addr, std::uint16_t& position) {
    // Text that begins with a digit is taken as an address and is never looked up as a name.
    ParseDottedQuad(text, addr, position);
    if (position != 0)
        return;
    const std::size_t colon = text.view().find(':');
    const std::size_t hostLength = colon == std::string_view::npos ? text.size() : colon;
    // Set before any lookup, so the port can be read even when the name is not found. For
    // "a.org:80" the host has 5 characters and the position is 6, the colon.
    position = static_cast<std::uint16_t>(hostLength + 1);
    base::String host(text.view().substr(0, hostLength));
    // A final dot marks a full name, which is asked for as it stands, without the search domains.
    // The dot is removed because names in the hosts file are compared character by character.
    const bool absolute = !host.empty() && host.back() == '.';
    if (absolute)
        host.resize(host.size() - 1);
    // The hosts file comes first, as with every resolver of this system, so local names work
    // without a name server.
    if (LookupHostsFile(HostsFile(), host.view(), addr))
        return;
    const bool found = absolute ? DnsQuery(host, addr) : QueryWithDomains(host, addr);
    if (!found)
        platform::console().WriteLine("Error - unable to locate " + host);
}

bool DnsQuery(const base::String& name, IpAddress& addr) {
    DnsBuffer buffer{};
    const std::size_t built = BuildDnsQuery(name.view(), DnsQueryId, buffer);
    if (built == 0)
        return false;
    // A name that cannot be built into a query uses up no ID. The counter wraps from 65535 to 0.
    ++DnsQueryId;
    auto length = static_cast<std::uint16_t>(built);
    if (!DnsExchange(buffer, length))
        return false;
    return ReadDnsResponse(std::span<const std::uint8_t>(buffer.data(), length), addr);
}

bool DnsExchange(DnsBuffer& buffer, std::uint16_t& length) {
    const IpAddress server = NameServer();
    if (server == IpAddress{})
        return false;
    TSocketRec rec;
    bool ok = UdpOpen(server, 0, DnsPort, rec);
    if (ok)
        ok = UdpSend(buffer, length, 0, 0, rec);
    if (ok) {
        std::uint16_t extra1 = 0, extra2 = 0;
        // The response overwrites the query in the buffer, and length changes from bytes sent to
        // bytes received.
        ok = UdpReceive(buffer, DnsMessageSize, DnsTimeoutSeconds, length, extra1, extra2, rec);
    }
    UdpClose(rec);
    return ok;
}

} // namespace net
