#pragma once

#include "irc/IrcLine.h"

#include <string_view>

namespace irc {

// True when a message's text is a CTCP message ("\x01WORD args\x01").
bool IsCtcp(std::string_view text);

// A CTCP message in the line's text, from Nick, to be shown in the window named `window` (its
// channel, or the query window when it came to us): an ACTION shows as "* bob waves"; a request
// (PRIVMSG) shows who asked and is answered (CtcpReply) when the client knows it; a reply
// (NOTICE) shows what it says.
void OnCtcp(TIrcLine& line, std::string_view window);

} // namespace irc
