#pragma once

#include "irc/IrcLine.h"

namespace irc {

// A numeric reply: the common ones shown as text in the window they concern, errors (4xx, 5xx)
// as "-- Error: ...", the login's refused nicks tried again, every other in its raw form.
void OnNumeric(TIrcLine& line);

} // namespace irc
