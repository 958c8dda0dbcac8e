#pragma once

#include "base/ShortString.h"

#include <string_view>

namespace app {

// The text without its control characters (C0 and DEL). They have no place in a name, and in
// a protocol line a NUL or Ctrl-A would cut or change what the server reads.
base::String WithoutControls(std::string_view text);

// Removes control characters from the names the login sends (user name, full name, nick),
// wherever they came from: the parameter file, the account, the network or the command line.
void CleanLoginNames();

} // namespace app
