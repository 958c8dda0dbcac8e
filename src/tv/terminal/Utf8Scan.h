#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

struct Utf8Scan {
    enum Status { Valid, Incomplete, Invalid };
    Status status = Invalid;
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
};

// Looks at the UTF-8 sequence at the front of `s` (which starts with a byte >= 0x80). Overlong
// forms, surrogates and code points past U+10FFFF are invalid.
Utf8Scan ScanUtf8(std::string_view s);
// Writes `codePoint` as UTF-8 into `out` (room for 4) and returns the length, 0 if invalid.
std::size_t EncodeUtf8(std::uint32_t codePoint, char* out);

} // namespace tv
