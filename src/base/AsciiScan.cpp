#include "base/AsciiScan.h"

#include <cstdint>
#include <cstring>

namespace base {
namespace {

constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t highBits = 0x8080808080808080;

std::uint64_t WordAt(std::string_view text, std::size_t i) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    return word;
}

// Non-zero when some byte of the word is below 0x20. A borrow can mark a byte above such a one
// as well, which does not change the answer.
std::uint64_t ControlBytes(std::uint64_t word) {
    return (word - ones * 0x20) & ~word & highBits;
}

// Non-zero when some byte is below 0x20 or above 0x7E (0x7F plus one, and every byte from 0x80,
// reaches the top bit).
std::uint64_t UnprintableBytes(std::uint64_t word) {
    return (ControlBytes(word) | ((word + ones) | word)) & highBits;
}

bool Printable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

} // namespace

std::size_t PrintableAsciiPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i + 8 <= text.size() && UnprintableBytes(WordAt(text, i)) == 0)
        i += 8;
    while (i < text.size() && Printable(text[i]))
        ++i;
    return i;
}

bool HasControlByte(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8)
        if (ControlBytes(WordAt(text, i)) != 0)
            return true;
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20)
            return true;
    return false;
}

} // namespace base
