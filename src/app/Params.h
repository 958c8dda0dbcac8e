#pragma once

#include "base/ShortString.h"

#include <array>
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

// Reads the four values from the bytes of a parameter file. `readError` says the bytes stop
// where reading failed: the value that was being read then and every later one are empty.
ParamValues ParseParams(std::string_view data, bool readError = false);
// The bytes SaveParams writes: each value followed by CR LF.
std::string FormatParams(const ParamValues& values);

// Sets PrmPath, or empties it when the path is longer than a short string holds.
void SetPrmPath(std::string_view path);

// Reads PrmPath into UserName, FullName, NickName and IrcHost; silent when it cannot.
void LoadParams();
// Writes the four settings to PrmPath, creating its folder first; silent when it cannot.
void SaveParams();

} // namespace app
