#include "app/UserDialogs.h"

#include "app/LoginNames.h"
#include "irc/Outgoing.h"
#include "irc/SessionState.h"
#include "irc/Settings.h"
#include "tv/MsgBox.h"
#include "windows/SessionWindow.h"

namespace app {

// Offers the channel of the latest invitation, which the user accepts by pressing Enter.
void JoinDialog() {
    base::String channel = irc::session().LatestInvite;
    if (tv::InputBox("Enter channel to join", "", channel, 255) == tv::cmOK)
        irc::JoinChannel(channel.view());
}

void InviteOnlyDialog() {
    base::String channel;
    if (tv::InputBox("Enter channel to join", "", channel, 255) == tv::cmOK)
        irc::JoinInviteOnly(channel.view());
}

void QueryDialog() {
    base::String name;
    if (tv::InputBox("Enter name to talk to", "", name, 255) == tv::cmOK)
        windows::OpenSessionWindow(("Query session to " + name).view(), name.view());
}

// Once the server has welcomed us, our nick changes only when it says so (a refused nick
// leaves it as it was); before that, the new one is what the login asks for.
void NickDialog() {
    base::String nick = irc::NickName;
    if (tv::InputBox("Enter new nickname", "", nick, 255) != tv::cmOK)
        return;
    nick = WithoutControls(nick.view());
    if (!irc::session().Registered)
        irc::NickName = nick;
    irc::SendNick(nick.view());
}

} // namespace app
