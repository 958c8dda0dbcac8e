/*
 * Decodes the first UTF-8 character of a string and encodes single code points. The lead byte
 * fixes the length and the range of the second byte; later bytes only need the continuation form.
 */
#include "tv/terminal/Utf8Scan.h"

namespace tv {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

Utf8Scan ScanUtf8(std::string_view s) {
    Utf8Scan r;
    if (s.empty()) {
        return r;
    }
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only encode values below 0x80, which fit one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return r;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) {
            // Reported only if the bytes so far fit: E2 82 is incomplete, while E2 41 fails at its
            // second byte.
            r.status = Utf8Scan::Incomplete;
            return r;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        const bool inRange = i == 1 ? (c >= low && c <= high) : IsContinuation(c);
        if (!inRange) {
            return r;
        }
        // Each byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        cp = cp << 6 | (c & 0x3F);
    }
    r.status = Utf8Scan::Valid;
    r.length = length;
    r.codePoint = cp;
    return r;
}

// `out` needs room for four bytes and gets no terminator. Surrogates and values above 0x10FFFF
// return 0 and write nothing.
std::size_t EncodeUtf8(std::uint32_t cp, char* out) {
    auto put = [out](std::size_t i, std::uint32_t v) { out[i] = static_cast<char>(v); };
    if (cp < 0x80) {
        put(0, cp);
        return 1;
    }
    if (cp < 0x800) {
        put(0, 0xC0 | cp >> 6), put(1, 0x80 | (cp & 0x3F));
        return 2;
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return 0;
    }
    if (cp < 0x10000) {
        put(0, 0xE0 | cp >> 12), put(1, 0x80 | (cp >> 6 & 0x3F)), put(2, 0x80 | (cp & 0x3F));
        return 3;
    }
    put(0, 0xF0 | cp >> 18), put(1, 0x80 | (cp >> 12 & 0x3F));
    put(2, 0x80 | (cp >> 6 & 0x3F)), put(3, 0x80 | (cp & 0x3F));
    return 4;
}

} // namespace tv
