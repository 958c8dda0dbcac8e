#pragma once

#include "base/ShortString.h"
#include "net/DnsMessage.h"
#include "net/HostAddress.h"
#include "net/IpAddress.h"
#include "net/ServerLookup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {

inline constexpr const char* DefaultHostsFile = "/etc/hosts";
// The hosts file consulted before any DNS query (tests point it at their own file).
void SetHostsFile(std::string path);
const std::string& HostsFile();
// Puts the hosts file back to its start-of-run value (tests).
void ResetResolverState();

// A query ID from the system's random source, fresh for every query: an ID that can be
// guessed lets anyone who can send a datagram here answer in the name server's place.
std::uint16_t NewDnsQueryId();

// Resolves "host" or "host:port" to an IPv4 address: the address changes only when one is
// found, the port only when a colon follows the host. A name that cannot be found is reported
// on the console.
void ResolveHostPort(const base::String& text, IpAddress& addr, std::uint16_t& port);
// As ResolveHostPort, but a port written with a leading "+" ("host:+6697") asks for an
// encrypted connection: the port is read after the "+", and the result is true.
bool ResolveHostPortTls(const base::String& text, IpAddress& addr, std::uint16_t& port);
// As ResolveHostPortTls, but every address of the host in either family, and "[v6]" or
// "[v6]:port" besides: the hosts file's addresses in its order, or the A answer's and then the
// AAAA answer's. The list is replaced only when something was found; a numeric IPv4 text
// builds on the first IPv4 address the list held, as ResolveHost builds on its address.
bool ResolveServer(const base::String& text, std::vector<HostAddress>& addrs, std::uint16_t& port);
// The look-up ResolveServer waits for, to be stepped by a caller with other work to do; it
// builds on the first IPv4 address of the list, as ResolveServer does.
std::unique_ptr<TServerLookup> StartServerLookup(const base::String& text,
                                                 const std::vector<HostAddress>& addrs);
// What ResolveServer makes of the finished look-up: the list replaced when something was
// found, the port read when one follows; true for a "+" before it.
bool TakeServerLookup(const TServerLookup& lookup, const base::String& text,
                      std::vector<HostAddress>& addrs, std::uint16_t& port);
// The host of "host:port" or "[v6]:port" as the server's certificate must name it: the text
// before the first colon (or inside the brackets), without a final dot.
base::String HostOfHostPort(const base::String& text);
// Resolves the host part; the position (from 1) is left on the ":" or just past the text.
void ResolveHost(const base::String& text, IpAddress& addr, std::uint16_t& position);
// One A query for the name to the driver's name servers; the first address of the answer.
bool DnsQuery(const base::String& name, IpAddress& addr);

struct DnsResult {
    bool answered = false; // some name server answered this very query
    DnsAnswer answer;
};
// One query of the type (A or AAAA) for the name, with a fresh ID, to the name servers in turn.
DnsResult DnsQuery(const base::String& name, std::uint16_t type);
// Sends the query of the first `length` bytes to the driver's name servers, one after the
// other while none answers, and replaces it with the answer; length becomes the number of
// bytes received. Only a datagram that answers the query's own ID and question from the
// server asked counts as an answer; any other is dropped and the wait, 10 seconds for each
// server, goes on.
bool DnsExchange(DnsBuffer& buffer, std::uint16_t& length);

} // namespace net
