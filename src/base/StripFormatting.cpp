#include "base/StripFormatting.h"

namespace base {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Up to `most` digits of `at` on (each accepted by `digit`); returns how many there are.
template <class Digit>
std::size_t Run(std::string_view text, std::size_t at, std::size_t most, Digit digit) {
    std::size_t n = 0;
    while (n < most && at + n < text.size() && digit(text[at + n]))
        ++n;
    return n;
}

// The bytes after a \x03 that belong to it: "F", "FF", "F,B", "FF,BB" and so on.
std::size_t ColourLength(std::string_view text, std::size_t at) {
    const std::size_t fore = Run(text, at, 2, IsDigit);
    if (fore == 0 || at + fore >= text.size() || text[at + fore] != ',')
        return fore;
    const std::size_t back = Run(text, at + fore + 1, 2, IsDigit);
    return back == 0 ? fore : fore + 1 + back;
}

// The bytes after a \x04: "RRGGBB" and ",RRGGBB" only when all six digits are there.
std::size_t HexColourLength(std::string_view text, std::size_t at) {
    if (Run(text, at, 6, IsHex) != 6)
        return 0;
    if (at + 6 < text.size() && text[at + 6] == ',' && Run(text, at + 7, 6, IsHex) == 6)
        return 13;
    return 6;
}

bool IsToggle(char c) {
    switch (c) {
    case '\x02':
    case '\x1D':
    case '\x1F':
    case '\x1E':
    case '\x11':
    case '\x16':
    case '\x0F':
        return true;
    default:
        return false;
    }
}

} // namespace

void StripFormattingInto(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsToggle(c))
            continue;
        if (c == '\x03')
            i += ColourLength(text, i + 1);
        else if (c == '\x04')
            i += HexColourLength(text, i + 1);
        else
            out.push_back(c);
    }
}

std::string StripFormatting(std::string_view text) {
    std::string out;
    StripFormattingInto(text, out);
    return out;
}

} // namespace base
