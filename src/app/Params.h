#pragma once

#include "base/ShortString.h"
#include "platform/FileReplace.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Where the parameter file lives when the current directory has none, with its trailing '/'.
extern base::String PrmDir;
// The parameter file, used for both reading and writing. Left empty when the full path would
// not fit, so that neither a read nor a write can reach a file of a cut name.
extern base::String PrmPath;

inline constexpr std::string_view ParamFileName = "IRC.PRM";

// The four values of the parameter file, in file order: user name, full name, nick, host.
using ParamValues = std::array<base::String, 4>;
// Four lines of 255 characters with their CR LF: all the bytes of the file that are read.
inline constexpr std::size_t MaxParamBytes = 4 * (255 + 2);

// Reads the four values from the first MaxParamBytes bytes of a parameter file. A line ends
// at LF, CR LF or CR (files from Unix and older editors read as the program's own), a value at
// a NUL. `readError` says the bytes stop where reading failed: the value that was being read
// then and every later one are empty.
ParamValues ParseParams(std::string_view data, bool readError = false);
// The bytes SaveParams writes: each value followed by CR LF.
std::string FormatParams(const ParamValues& values);

// Sets PrmPath, or empties it when the path is longer than a short string holds.
void SetPrmPath(std::string_view path);

// Reads PrmPath into UserName, FullName, NickName and IrcHost. A missing file changes nothing
// and is no failure; any other failure ("Settings not read: ...") is returned for the user.
std::string LoadParams();
// Writes the four settings to PrmPath, creating its folder first, without ever leaving a
// half-written file. Returns "Settings not saved: " and the reason when that fails, the old
// file then being whole; empty on success.
std::string SaveParams(const platform::FileWriteCalls& calls = platform::SystemWriteCalls());

} // namespace app
