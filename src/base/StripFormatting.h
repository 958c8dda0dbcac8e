#pragma once

#include <string>
#include <string_view>

namespace base {

// The text without its IRC formatting codes: bold \x02, italic \x1D, underline \x1F,
// strike-through \x1E, monospace \x11, reverse \x16, reset \x0F, colours \x03 with up to two
// digits and an optional comma and up to two more (the comma only when a digit follows), and hex
// colours \x04 with six hex digits and optionally a comma and six more. Every other byte stays.
std::string StripFormatting(std::string_view text);
// The same into `out`, which is cleared first, so that a caller on a busy path can keep one
// buffer.
void StripFormattingInto(std::string_view text, std::string& out);

} // namespace base
