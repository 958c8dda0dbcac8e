#include "tv/Keys.h"

#include <cstring>

namespace tv {

namespace {
// Letters in the order of their PC scan codes, row by row; 0 marks a code with no letter.
constexpr char qwertyRow1[] = "QWERTYUIOP"; // 0x10..0x19
constexpr char qwertyRow2[] = "ASDFGHJKL";  // 0x1E..0x26
constexpr char qwertyRow3[] = "ZXCVBNM";    // 0x2C..0x32

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::uint8_t ScanCodeOfLetter(char c) {
    c = Upper(c);
    if (const char* p = std::strchr(qwertyRow1, c); c && p)
        return static_cast<std::uint8_t>(0x10 + (p - qwertyRow1));
    if (const char* p = std::strchr(qwertyRow2, c); c && p)
        return static_cast<std::uint8_t>(0x1E + (p - qwertyRow2));
    if (const char* p = std::strchr(qwertyRow3, c); c && p)
        return static_cast<std::uint8_t>(0x2C + (p - qwertyRow3));
    if (c >= '1' && c <= '9')
        return static_cast<std::uint8_t>(0x02 + (c - '1'));
    if (c == '0')
        return 0x0B;
    return 0;
}

TKeyCode AltCodeOf(char c) {
    // Alt with a digit has codes of its own (0x78.. for 1..9, 0x81 for 0).
    if (c >= '1' && c <= '9')
        return static_cast<TKeyCode>((0x78 + (c - '1')) << 8);
    if (c == '0')
        return kbAlt0;
    const std::uint8_t scan = ScanCodeOfLetter(c);
    return scan ? static_cast<TKeyCode>(scan << 8) : kbNoKey;
}

char AltLetterOf(TKeyCode code) {
    if ((code & 0xFF) != 0)
        return 0;
    const int scan = code >> 8;
    if (scan >= 0x78 && scan <= 0x80)
        return static_cast<char>('1' + (scan - 0x78));
    if (scan == 0x81)
        return '0';
    for (char c = 'A'; c <= 'Z'; ++c)
        if (ScanCodeOfLetter(c) == scan)
            return c;
    return 0;
}

} // namespace tv
