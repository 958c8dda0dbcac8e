#pragma once

#include "irc/IrcLine.h"

namespace irc {

// The AWAY and ACCOUNT lines that the away-notify and account-notify capabilities bring: told
// in the query window of that nick when one is open, and otherwise not shown, since a busy
// channel would fill the "IRC session" window with them. False for any other line.
bool TakePresenceLine(TIrcLine& line);

} // namespace irc
