#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// One character decoded from UTF-8 text for display. Invalid bytes come out as U+FFFD and
// control characters (C0, DEL, C1) as visible pictures, so no control code ever reaches a cell.
struct TDecodedChar {
    char32_t ch = U' ';
    int bytes = 1; // bytes of the text it used (at least 1)
    int width = 1; // cells it takes: 0 (combining mark), 1 or 2
};

// Decodes the character that starts at byte `pos` of `text` (pos < text.size()).
TDecodedChar DecodeDisplayChar(std::string_view text, std::size_t pos);

// Cells that the code point `ch` takes: 0 for combining marks, 2 for wide East Asian and
// emoji characters, 1 otherwise.
int CharWidth(char32_t ch);

// Cells that `text` takes when drawn (combining marks take none).
int TextWidth(std::string_view text);
// The columns of a text with "~" around its hot letter, the markers not counted.
int CStrWidth(std::string_view text);

// The number of leading bytes of `text` that fit in `columns` cells without cutting a
// character; combining marks that follow the last character that fits are kept with it.
std::size_t BytesThatFit(std::string_view text, int columns);

// The byte offset just after the character that starts at `pos`, and the start of the
// character before `pos`, so editors can move over whole UTF-8 characters.
std::size_t NextCharStart(std::string_view text, std::size_t pos);
std::size_t PrevCharStart(std::string_view text, std::size_t pos);

} // namespace base
