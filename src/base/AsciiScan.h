#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// Scans that every received line goes through, eight bytes at a time: most text is plain ASCII,
// and only a word holding some other byte is looked at byte by byte.

// How many bytes at the start of `text` are printable ASCII (0x20 to 0x7E).
std::size_t PrintableAsciiPrefix(std::string_view text);
// Whether `text` holds a byte below 0x20, as every formatting code is.
bool HasControlByte(std::string_view text);

} // namespace base
