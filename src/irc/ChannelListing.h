#pragma once

#include "irc/IrcLine.h"

namespace irc {

// The channel list replies (321 start, 322 entry, 323 end), shown in columns in the listing
// window.
void OnListStart(TIrcLine& line);
void OnListEntry(TIrcLine& line);
void OnListEnd(TIrcLine& line);

} // namespace irc
