/*
 * Defines the program-wide settings and puts them back to their start values in one call, together
 * with the session state, link, channel keys and registration.
 */
#include "irc/Settings.h"

#include "irc/ChannelKeys.h"
#include "irc/ClientConfig.h"
#include "irc/CtcpReply.h"
#include "irc/DesktopPort.h"
#include "irc/Link.h"
#include "irc/Registration.h"
#include "irc/SessionState.h"

namespace irc {

base::String UserName;
base::String FullName;
base::String NickName;
base::String IrcHost;
bool DebugMode = false;
std::vector<net::HostAddress> ServerAddrs;
std::uint16_t ServerPort = DefaultServerPort;
net::TSocketRec IrcSocket;

void ResetSettings() {
    ResetSessionState();
    UserName.clear();
    FullName.clear();
    NickName.clear();
    IrcHost.clear();
    DebugMode = false;
    ServerAddrs.clear();
    ServerPort = DefaultServerPort;
    // The whole record is replaced, so a member added to it needs no line here; a new variable
    // above does.
    IrcSocket = net::TSocketRec{};
    ResetClientConfig();
    ResetCtcpReplies();
    Link = TLink{};
    ChannelKeys.Clear();
    registration().Reset();
    installDesktopPort(nullptr);
}

} // namespace irc
