/*
 * Encodes three bytes at a time as four six-bit indexes into Alphabet, padding a short last group.
 */
#include "base/Base64.h"

#include <cstdint>

namespace base {
namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Reads zero past the end, so a short last group needs no separate path.
std::uint32_t ByteAt(std::string_view s, std::size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0U;
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n =
            ByteAt(bytes, i) << 16 | ByteAt(bytes, i + 1) << 8 | ByteAt(bytes, i + 2);
        out += Alphabet[(n >> 18) & 0x3F];
        out += Alphabet[(n >> 12) & 0x3F];
        // One leftover byte 0x4D gives indexes 19 and 16, then two pads: "TQ==".
        out += i + 1 < bytes.size() ? Alphabet[(n >> 6) & 0x3F] : '=';
        out += i + 2 < bytes.size() ? Alphabet[n & 0x3F] : '=';
    }
    return out;
}

} // namespace base
