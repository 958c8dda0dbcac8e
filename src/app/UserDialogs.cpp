#include "app/UserDialogs.h"

#include "app/LoginNames.h"
#include "irc/Outgoing.h"
#include "irc/Settings.h"
#include "tv/MsgBox.h"
#include "windows/SessionWindow.h"

namespace app {

void JoinDialog() {
    base::String channel;
    if (tv::InputBox("Enter channel to join", "", channel, 20) == tv::cmOK)
        irc::JoinChannel(channel.view());
}

void InviteOnlyDialog() {
    base::String channel;
    if (tv::InputBox("Enter channel to join", "", channel, 20) == tv::cmOK)
        irc::JoinInviteOnly(channel.view());
}

void QueryDialog() {
    base::String name;
    if (tv::InputBox("Enter name to talk to", "", name, 255) == tv::cmOK)
        windows::OpenSessionWindow(("Query session to " + name).view(), name.view());
}

void NickDialog() {
    // The box edits the nick itself: OK keeps the new one before the server has answered.
    if (tv::InputBox("Enter new nickname", "", irc::NickName, 20) == tv::cmOK) {
        irc::NickName = WithoutControls(irc::NickName.view());
        irc::SendNick(irc::NickName.view());
    }
}

} // namespace app
