#pragma once

#include "irc/ClientConfig.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view ConfigFileName = "zirc.conf";

// A line of zirc.conf that was not taken, counted from 1.
struct ConfigError {
    int line = 0;
    std::string message;

    bool operator==(const ConfigError&) const = default;
};

struct ConfigParse {
    irc::ClientConfig config;
    std::vector<ConfigError> errors;
};

// Reads the text of zirc.conf: `key = value` lines, `#` comment lines and blank lines, ended
// by LF or CR LF. A line that is not taken leaves its key as earlier lines (or the defaults)
// made it. List keys add to the list when repeated; for the others the last line wins.
// Messages name the key but never repeat a value that may hold a channel key or a password.
ConfigParse ParseConfig(std::string_view text);

} // namespace app
