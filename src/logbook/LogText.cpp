/*
 * Rewrites text into forms fit for a log line and for a file name, building a new string each
 * time. LogText first drops format codes, then sorts what remains into controls, plain ASCII and
 * multi-byte sequences, which SequenceLength checks. SafeFileName makes no UTF-8 check and takes
 * one byte at a time.
 */
#include "logbook/LogText.h"

#include "base/FormatCodes.h"

#include <cstdint>

namespace logbook {
namespace {

constexpr std::size_t maxNameBytes = 200;

// The length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t n = 0;
    std::uint32_t min = 0;
    // C0 and C1 could begin only overlong forms and F5 upwards only codes past U+10FFFF, so they
    // match no range and n stays 0, as it does for a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4, min = 0x10000;
    if (n == 0 || at + n > s.size())
        return 0;
    // The mask leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for n of 2, 3 or 4. E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    std::uint32_t code = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < min || code > 0x10FFFF || surrogate)
        return 0;
    return n;
}

// Needs a valid sequence at `at`, since it reads the byte after a C2 lead. U+0080 to U+009F are C2
// 80 to C2 9F.
bool IsC1(std::string_view s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) == 0xC2 &&
           static_cast<unsigned char>(s[at + 1]) < 0xA0;
}

void AppendPicture(std::string& out, unsigned char c) {
    // 0x1B becomes U+241B, written as E2 90 9B.
    const unsigned picture = c == 0x7F ? 0x2421 : 0x2400 + c;
    out.push_back(static_cast<char>(0xE0 | (picture >> 12)));
    out.push_back(static_cast<char>(0x80 | ((picture >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (picture & 0x3F)));
}

bool KeptInName(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80)
        return true;
    switch (c) {
    case '#':
    case '&':
    case '+':
    case '!':
    case '.':
    case '_':
    case '-':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string LogText(std::string_view line) {
    std::string plain;
    base::StripFormatCodes(line, plain);
    std::string out;
    out.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size();) {
        const auto c = static_cast<unsigned char>(plain[i]);
        if (c < 0x20 || c == 0x7F) {
            AppendPicture(out, c);
            ++i;
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (const std::size_t n = SequenceLength(plain, i); n == 0 || IsC1(plain, i)) {
            // A bad byte is passed alone, so that a valid character right behind it is still
            // found; a C1 control is passed whole and leaves one mark.
            out.push_back('?');
            i += n == 0 ? 1 : n;
        } else {
            out.append(plain, i, n);
            i += n;
        }
    }
    return out;
}

std::string SafeFileName(std::string_view name) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < name.size() && out.size() < maxNameBytes; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        // A "%" is not kept either and becomes "%25". The name "../A" comes out as "%2e.%2fa".
        if (KeptInName(c) && !(i == 0 && c == '.')) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

} // namespace logbook
