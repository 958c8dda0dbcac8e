#pragma once

#include "base/ShortString.h"
#include "net/HostAddress.h"
#include "net/TcpDriver.h"

#include <cstdint>
#include <vector>

namespace irc {

// The program-wide settings and the one server connection. Start-up gives them their values;
// they live for the whole run.
inline constexpr std::uint16_t DefaultServerPort = 6667;

extern base::String UserName;
extern base::String FullName;
// Set by the Nick command and the setup dialog, and for the rest of the run by the server: its
// welcome and our own NICK (SessionState.h). Only the setup dialog saves it.
extern base::String NickName;
// Host name, dotted address or "[IPv6 address]", optionally followed by ":" and a port.
extern base::String IrcHost;
// While true every received line is also shown raw in the "IRC session" window.
extern bool DebugMode;
// The resolved server addresses, IPv4 or IPv6, in the order found; empty until one is found.
extern std::vector<net::HostAddress> ServerAddrs;
extern std::uint16_t ServerPort;
extern net::TSocketRec IrcSocket;

// Puts every setting back to its start-of-run value, the desktop port and the time of the last
// CTCP answer included (tests).
void ResetSettings();

} // namespace irc
