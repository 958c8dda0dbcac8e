#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when a file, a directory or any other entry of that name exists.
bool EntryExists(std::string_view path);
// The path made absolute against the current directory (not resolving links).
std::string FullPath(std::string_view path);
// The absolute path of the running executable, or an empty string when unknown.
std::string ProgramPath();
// The user's home folder: $HOME, else the account's, else /tmp.
std::string HomeDir();
// The user's configuration folder for this program, with a trailing '/':
// $XDG_CONFIG_HOME/zirc/ or ~/.config/zirc/.
std::string ConfigDir();
// Creates a directory and its parents when missing; false when that fails.
bool MakeDirectories(std::string_view path);

} // namespace platform
