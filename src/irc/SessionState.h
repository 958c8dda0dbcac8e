#pragma once

#include "base/ShortString.h"
#include "irc/ChannelMembers.h"
#include "irc/ServerFeatures.h"

namespace irc {

// What the client learns of its session from the server as it goes. Program-wide like the
// settings (one server connection a run), and put back by ResetSettings.
struct TSessionState {
    // True once the server's welcome (001) has come.
    bool Registered = false;
    // The nick the login asked for, the base of the nicks tried when the server refuses it.
    base::String LoginNick;
    // How many other nicks the login has tried.
    int NickTries = 0;
    TServerFeatures Features;
    TChannelMembers Members;
    // The channel of the latest invitation, which the Join prompt offers.
    base::String LatestInvite;
    // The nick of the latest typed /whois and the window it was typed in, where its replies
    // are shown until the server ends them.
    base::String WhoisNick;
    base::String WhoisWindow;
};

TSessionState& session();
void ResetSessionState();

// True when `name` is our nick, by the server's case mapping. Our nick is the nick setting
// (CurrentNick.h), which the server's welcome and our own NICK keep up to date for the rest of
// the run; only the setup dialog saves it.
bool IsOwnNick(std::string_view name);

} // namespace irc
