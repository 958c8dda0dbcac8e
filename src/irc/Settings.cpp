#include "irc/Settings.h"

#include "irc/ClientConfig.h"
#include "irc/Link.h"

namespace irc {

base::String UserName;
base::String FullName;
base::String NickName;
base::String IrcHost;
bool DebugMode = false;
net::IpAddress ServerAddr{};
std::uint16_t ServerPort = DefaultServerPort;
net::TSocketRec IrcSocket;

void ResetSettings() {
    UserName.clear();
    FullName.clear();
    NickName.clear();
    IrcHost.clear();
    DebugMode = false;
    ServerAddr = {};
    ServerPort = DefaultServerPort;
    IrcSocket = net::TSocketRec{};
    ResetClientConfig();
    Link = TLink{};
}

} // namespace irc
