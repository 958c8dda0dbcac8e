#pragma once

#include "base/ShortString.h"
#include "net/DnsMessage.h"
#include "net/IpAddress.h"

#include <cstdint>
#include <string>

namespace net {

// The ID of the next DNS query: 1 at program start, one more after each query built.
extern std::uint16_t DnsQueryId;

inline constexpr const char* DefaultHostsFile = "/etc/hosts";
// The hosts file consulted before any DNS query (tests point it at their own file).
void SetHostsFile(std::string path);
const std::string& HostsFile();
// Puts the ID counter and the hosts file back to their start-of-run values (tests).
void ResetResolverState();

// Resolves "host" or "host:port": the address changes only when one is found, the port only
// when a colon follows the host. A name that cannot be found is reported on the console.
void ResolveHostPort(const base::String& text, IpAddress& addr, std::uint16_t& port);
// As ResolveHostPort, but a port written with a leading "+" ("host:+6697") asks for an
// encrypted connection: the port is read after the "+", and the result is true.
bool ResolveHostPortTls(const base::String& text, IpAddress& addr, std::uint16_t& port);
// The host of "host:port" as the server's certificate must name it: the text before the first
// colon, without a final dot.
base::String HostOfHostPort(const base::String& text);
// Resolves the host part; the position (from 1) is left on the ":" or just past the text.
void ResolveHost(const base::String& text, IpAddress& addr, std::uint16_t& position);
// One A query for the name to the driver's name server.
bool DnsQuery(const base::String& name, IpAddress& addr);
// Sends the first `length` bytes and replaces them with the response; length becomes the
// number of bytes received.
bool DnsExchange(DnsBuffer& buffer, std::uint16_t& length);

} // namespace net
