#pragma once

#include <string_view>

namespace irc {

// Runs a line typed into the session window named `window` (empty for the "IRC session"
// window, "$list" for the listing window). A line beginning with "/" is a command: the client's
// own commands (TypedCommands) compose their protocol lines, any other word goes out as typed
// without its slash. "//" begins text that itself begins with "/". Other text is a message to
// a channel or query window's name, split where one line cannot hold it and echoed line by line
// behind "<nick> "; in the "IRC session" and listing windows it goes out unchanged.
void RunTypedLine(std::string_view window, std::string_view line);

} // namespace irc
