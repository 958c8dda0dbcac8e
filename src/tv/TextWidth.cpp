/*
 * Measures UTF-8 text in screen cells and finds character boundaries in it. DecodeUtf8 splits off
 * one sequence, DecodeDisplayChar replaces control characters and adds the width from CharWidth,
 * and the text functions step along by the byte count they get back. That count is at least 1 even
 * for malformed input, so their loops always advance.
 */
#include "tv/TextWidth.h"

#include <algorithm>
#include <iterator>

namespace tv {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Combining marks and other characters drawn over the one before them.
constexpr Range zeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7},   {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4},   {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902},
    {0x093A, 0x093A}, {0x093C, 0x093C},   {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x202A, 0x202E}, {0x2060, 0x2064},   {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters and the emoji blocks.
constexpr Range wide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Binary search for the first range whose end is not below ch, then a check that the range has
// begun. The table must be sorted and free of overlaps. For 0x0485 the search in zeroWidth finds
// 0x0483 to 0x0489, a hit; for 0x0400 it finds the same range, which starts too late.
template <std::size_t N> bool InTable(const Range (&table)[N], char32_t ch) {
    const Range* end = table + N;
    const Range* it =
        std::lower_bound(table, end, ch, [](const Range& r, char32_t c) { return r.last < c; });
    return it != end && it->first <= ch;
}

constexpr char32_t replacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one UTF-8 sequence; a malformed one gives U+FFFD for its first byte only, so the
// bytes after it are decoded afresh.
TDecodedChar DecodeUtf8(std::string_view text, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80)
        return {b0, 1, 1};
    int length = 0;
    char32_t ch = 0;
    char32_t minimum = 0;
    // The first byte gives the length and the top bits, and minimum is the smallest value that
    // needs that length. The bytes E2 82 AC start with 2, then become 0x82 and finally 0x20AC.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        length = 2, ch = b0 & 0x1F, minimum = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        length = 3, ch = b0 & 0x0F, minimum = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        length = 4, ch = b0 & 0x07, minimum = 0x10000;
    else
        return {replacement, 1, 1};
    // Must come before the loop, which would otherwise read past the end when the text stops
    // inside a sequence.
    if (pos + static_cast<std::size_t>(length) > text.size())
        return {replacement, 1, 1};
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if (!IsContinuation(b))
            return {replacement, 1, 1};
        ch = (ch << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values beyond Unicode. E0 80 AF has the right shape
    // but decodes to 0x2F, below its minimum of 0x800.
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return {replacement, 1, 1};
    return {ch, length, 1};
}

} // namespace

int CharWidth(char32_t ch) {
    // Below the first combining mark every printable character takes one cell.
    if (ch < zeroWidth[0].first)
        return 1;
    if (InTable(zeroWidth, ch))
        return 0;
    if (InTable(wide, ch))
        return 2;
    return 1;
}

TDecodedChar DecodeDisplayChar(std::string_view text, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 >= 0x20 && b0 < 0x7F)
        return {b0, 1, 1};
    TDecodedChar d = DecodeUtf8(text, pos);
    // Control characters are shown as pictures so they can never act on the terminal.
    if (d.ch < 0x20)
        d.ch = 0x2400 + d.ch;
    else if (d.ch == 0x7F)
        d.ch = 0x2421;
    else if (d.ch >= 0x80 && d.ch <= 0x9F)
        d.ch = replacement;
    // Measured after the replacement, so the width belongs to the character that is shown. A tab,
    // for instance, has become U+2409 and takes one cell.
    d.width = CharWidth(d.ch);
    return d;
}

int TextWidth(std::string_view text) {
    int width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const TDecodedChar d = DecodeDisplayChar(text, pos);
        width += d.width;
        pos += static_cast<std::size_t>(d.bytes);
    }
    return width;
}

std::size_t BytesThatFit(std::string_view text, int columns) {
    int used = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const TDecodedChar d = DecodeDisplayChar(text, pos);
        // A mark of width 0 passes even when the columns are used up, so it stays with its base
        // character. A wide character that would need one cell too many ends the search: two of
        // them in 3 columns give only the first.
        if (used + d.width > columns)
            break;
        used += d.width;
        pos += static_cast<std::size_t>(d.bytes);
    }
    return pos;
}

std::size_t NextCharStart(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return text.size();
    return pos + static_cast<std::size_t>(DecodeUtf8(text, pos).bytes);
}

std::size_t PrevCharStart(std::string_view text, std::size_t pos) {
    if (pos == 0)
        return 0;
    pos = std::min(pos, text.size());
    // Step back over at most three continuation bytes, then accept the start only when it
    // decodes to a sequence ending exactly at pos; otherwise the last byte stands alone.
    for (std::size_t back = 1; back <= 4 && back <= pos; ++back) {
        const std::size_t start = pos - back;
        if (!IsContinuation(static_cast<unsigned char>(text[start])) || back == 4 || start == 0) {
            // With the letter a followed by E2 82 AC and pos 4, the search stops at E2 in byte 1,
            // whose 3 bytes end at 4, so 1 is returned. With a followed by a lone 80 and pos 2 it
            // stops at the a, which ends at 1, so the stray byte counts as a character and the
            // result is 1.
            if (start + static_cast<std::size_t>(DecodeUtf8(text, start).bytes) == pos)
                return start;
            break;
        }
    }
    return pos - 1;
}

} // namespace tv
