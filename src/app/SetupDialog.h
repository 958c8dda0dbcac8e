#pragma once

#include "base/ShortString.h"

#include <string_view>

namespace tv {
class TDialog;
class TInputLine;
} // namespace tv

namespace app {

// Inserts an input line `width` cells wide at column x + label length on row y, filled with
// `value`, and its label at column x in front of it. Returns the input line.
tv::TInputLine* AddSetupField(tv::TDialog& dialog, int x, int y, int width, int maxLen,
                              std::string_view label, const base::String& value);

// The "IRC setup" dialog: on Ok the four settings take the fields' texts and are saved. While
// `connected` and the server stays the same, a nick other than the one in use is also asked of
// the server with NICK, so the server and the windows agree on it.
void SetupDialog(bool connected = false);

} // namespace app
