#pragma once

#include <string>
#include <string_view>

namespace app {

// What is wrong with the port of a server written as "host", "host:port" or "host:+port"
// (an IPv6 address in brackets before the colon, or bare without a port): empty when the port
// is fine or absent, otherwise the reason, ready to follow "...: ". A port is a whole number
// from 1 to 65535, optionally after one "+" that asks for an encrypted connection.
std::string PortProblem(std::string_view server);

} // namespace app
