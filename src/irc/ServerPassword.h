#pragma once

#include "irc/IrcLine.h"

namespace irc {

// Sends "PASS :secret" when zirc.conf names a server password file. A file that is refused
// (readable by others, missing, empty) is told in the "IRC session" window and nothing is
// sent; without the setting nothing happens at all.
void SendServerPassword();

// 464: the server wants a password, or refused the one sent; told with what to do about it.
void ShowPasswordRefused(const TIrcLine& line);

} // namespace irc
