#pragma once

#include <string>
#include <string_view>

namespace logbook {

// A window line as it goes into a log file: formatting codes left out, and nothing that a
// terminal showing the file would take for a command. C0 controls and DEL become their
// control pictures (U+2400 to U+241F, U+2421), C1 controls and bytes that are not UTF-8 a "?".
std::string LogText(std::string_view line);

// A window or network name as a file name: A-Z lowered; letters, digits and "#&+!._-" kept,
// as are the bytes of non-ASCII characters; every other byte, and a leading ".", written as
// "%" and two hex digits, so that no two names share a file. Cut to 200 bytes.
std::string SafeFileName(std::string_view name);

} // namespace logbook
