#include "base/FormatCodes.h"

#include <cstring>

namespace base {

namespace {

constexpr unsigned char bold = 0x02, colour = 0x03, hexColour = 0x04, reset = 0x0F,
                        monospace = 0x11, reverse = 0x16, italic = 0x1D, strike = 0x1E,
                        underline = 0x1F;

bool IsDigit(std::string_view text, std::size_t pos) {
    return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One or two digits from `pos`: the number and the digits used (0 when there is no digit).
std::size_t ReadNumber(std::string_view text, std::size_t pos, std::uint32_t& value) {
    if (!IsDigit(text, pos))
        return 0;
    value = static_cast<std::uint32_t>(text[pos] - '0');
    if (!IsDigit(text, pos + 1))
        return 1;
    value = value * 10 + static_cast<std::uint32_t>(text[pos + 1] - '0');
    return 2;
}

// Six hex digits from `pos`: the RGB value; 0 bytes used when fewer than six follow.
std::size_t ReadHex(std::string_view text, std::size_t pos, std::uint32_t& value) {
    if (text.size() < pos + 6)
        return 0;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const int digit = HexValue(text[pos + i]);
        if (digit < 0)
            return 0;
        v = v << 4 | static_cast<std::uint32_t>(digit);
    }
    value = v;
    return 6;
}

FormatColor NumberColor(std::uint32_t n) {
    // 99 is the "default colour" of the convention: the text's own.
    return n == 99 ? FormatColor{} : FormatColor{FormatColor::Number, n};
}

// A colour code "F[,B]" after the code byte at `pos`, read by `read` (numbers or hex): the
// bytes used including the code byte. A comma not followed by a colour is text.
template <class Read, class Make>
std::size_t ReadColours(std::string_view text, std::size_t pos, FormatState& state, Read read,
                        Make make) {
    std::uint32_t fg = 0;
    const std::size_t fgLength = read(text, pos + 1, fg);
    if (fgLength == 0) {
        state.fg = {};
        state.bg = {};
        return 1;
    }
    state.fg = make(fg);
    std::size_t length = 1 + fgLength;
    if (pos + length < text.size() && text[pos + length] == ',') {
        std::uint32_t bg = 0;
        if (const std::size_t bgLength = read(text, pos + length + 1, bg); bgLength != 0) {
            state.bg = make(bg);
            length += 1 + bgLength;
        }
    }
    return length;
}

// IsFormatByte as one test and a bit lookup, for the loops over every byte of a line.
constexpr std::uint32_t codeBytes = 1U << bold | 1U << colour | 1U << hexColour | 1U << reset |
                                    1U << monospace | 1U << reverse | 1U << italic | 1U << strike |
                                    1U << underline;
bool StartsCode(unsigned char byte) {
    return byte < 0x20 && ((codeBytes >> byte) & 1U) != 0;
}

// Byte by byte: whether `text` holds a byte that starts a code.
bool HasFormatByte(std::string_view text) {
    for (const char c : text)
        if (StartsCode(static_cast<unsigned char>(c)))
            return true;
    return false;
}

} // namespace

bool IsFormatByte(unsigned char byte) {
    switch (byte) {
    case bold:
    case colour:
    case hexColour:
    case reset:
    case monospace:
    case reverse:
    case italic:
    case strike:
    case underline:
        return true;
    default:
        return false;
    }
}

bool HasFormatCodes(std::string_view text) {
    // Every code starts below 0x20, and most lines hold no such byte at all: eight bytes at a
    // time are checked for one, and only a word that has one is looked at byte by byte.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highBits = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (((word - ones * 0x20) & ~word & highBits) != 0 && HasFormatByte(text.substr(i, 8)))
            return true;
    }
    return HasFormatByte(text.substr(i));
}

std::size_t ReadFormatCode(std::string_view text, std::size_t pos, FormatState& state) {
    if (pos >= text.size())
        return 0;
    const auto byte = static_cast<unsigned char>(text[pos]);
    switch (byte) {
    case bold:
        state.flags ^= fmtBold;
        return 1;
    case italic:
        state.flags ^= fmtItalic;
        return 1;
    case underline:
        state.flags ^= fmtUnderline;
        return 1;
    case strike:
        state.flags ^= fmtStrike;
        return 1;
    case monospace:
        state.flags ^= fmtMonospace;
        return 1;
    case reverse:
        state.flags ^= fmtReverse;
        return 1;
    case reset:
        state = {};
        return 1;
    case colour:
        return ReadColours(text, pos, state, ReadNumber, NumberColor);
    case hexColour:
        return ReadColours(text, pos, state, ReadHex, [](std::uint32_t rgb) {
            return FormatColor{FormatColor::Rgb, rgb};
        });
    default:
        return 0;
    }
}

std::size_t FormatCodeLength(std::string_view text, std::size_t pos) {
    FormatState ignored;
    return ReadFormatCode(text, pos, ignored);
}

bool FormatRuns::Next(std::string_view& run, FormatState& state) {
    while (pos_ < text_.size()) {
        const std::size_t code = ReadFormatCode(text_, pos_, state_);
        if (code != 0) {
            pos_ += code;
            continue;
        }
        std::size_t end = pos_ + 1;
        while (end < text_.size() && !StartsCode(static_cast<unsigned char>(text_[end])))
            ++end;
        run = text_.substr(pos_, end - pos_);
        state = state_;
        pos_ = end;
        return true;
    }
    return false;
}

} // namespace base
