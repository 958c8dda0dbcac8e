#pragma once

#include "irc/IrcLine.h"

namespace irc {

// A names reply (353): its names fill the names list of a channel we are in; a channel we are
// not in has its names shown in the "IRC session" window.
void OnNamesReply(TIrcLine& line);
// Adds the names of the line's text to its Target channel, reading on through the rest of the
// line as far as it has arrived; a line whose end has not come is left to go on later.
void AddNames(TIrcLine& line);

} // namespace irc
