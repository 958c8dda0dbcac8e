#include "tv/terminal/CellGlyph.h"

#include <cwchar>

namespace tv {

namespace {

constexpr char32_t replacement = U'\uFFFD';
constexpr wchar_t longStrokeOverlay = L'\u0336';

// The bidirectional embedding, override and isolate controls, and the directional marks. A
// terminal would reorder the text around them, so a server could make a line read as something
// it is not; they are shown as the replacement glyph instead.
bool IsBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

char32_t Visible(char32_t c) {
    if (c < 0x20) {
        return U'\u2400' + c; // the control pictures block
    }
    if (c == 0x7F) {
        return U'\u2421';
    }
    if ((c >= 0x80 && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ||
        IsBidiControl(c)) {
        return replacement;
    }
    return c;
}

int WidthOf(char32_t c) {
    return ::wcwidth(static_cast<wchar_t>(c));
}

} // namespace

CellGlyph GlyphOf(const TScreenCell& cell, int room) {
    CellGlyph g;
    char32_t ch = Visible(cell.ch == 0 ? U' ' : cell.ch);
    int width = WidthOf(ch);
    if (width < 0) {
        ch = replacement, width = 1;
    }
    if (width == 2 && (cell.width != 2 || room < 2)) {
        ch = room < 2 ? U' ' : replacement, width = 1;
    }
    int n = 0;
    if (width == 0) {
        g.text[n++] = L' '; // a mark with nothing to sit on gets a space under it
        width = 1;
    }
    g.text[n++] = static_cast<wchar_t>(ch);
    const char32_t mark = cell.mark;
    if (n < 2 && mark >= 0x300 && Visible(mark) == mark && WidthOf(mark) == 0) {
        g.text[n++] = static_cast<wchar_t>(mark);
    }
    if (cell.Styled() && (cell.style & csStrike) != 0) {
        g.text[n++] = longStrokeOverlay;
    }
    g.text[n] = 0;
    g.width = width;
    return g;
}

AsciiGlyph AsciiGlyphOf(const TScreenCell& cell) {
    const char32_t c = cell.ch;
    if (c >= 0x20 && c < 0x7F) {
        return {LineSymbol::None, static_cast<char>(c)};
    }
    using S = LineSymbol;
    switch (c) {
    case U'\u2500': // light and double lines, corners and tees
    case U'\u2550':
        return {S::HLine};
    case U'\u2502':
    case U'\u2551':
        return {S::VLine};
    case U'\u250C':
    case U'\u2554':
        return {S::UpperLeft};
    case U'\u2510':
    case U'\u2557':
        return {S::UpperRight};
    case U'\u2514':
    case U'\u255A':
        return {S::LowerLeft};
    case U'\u2518':
    case U'\u255D':
        return {S::LowerRight};
    case U'\u251C':
    case U'\u2560':
        return {S::LeftTee};
    case U'\u2524':
    case U'\u2563':
        return {S::RightTee};
    case U'\u252C':
    case U'\u2566':
        return {S::TopTee};
    case U'\u2534':
    case U'\u2569':
        return {S::BottomTee};
    case U'\u253C':
    case U'\u256C':
        return {S::Plus};
    case U'\u2591': // shades: the desktop pattern and scroll bar pages
    case U'\u2592':
    case U'\u2593':
        return {S::Checker};
    case U'\u2588':
    case U'\u25A0':
        return {S::Block};
    case U'\u25B2':
    case U'\u2191':
        return {S::UpArrow};
    case U'\u25BC':
    case U'\u2193':
        return {S::DownArrow};
    case U'\u25C4':
        return {S::LeftArrow};
    case U'\u25BA':
        return {S::RightArrow};
    case U'\u00B7':
        return {S::Bullet};
    case U'\u2195':
        return {S::None, '|'};
    case U'\u2580': // half blocks: a button's shadow, which plain text can only leave out
    case U'\u2584':
        return {S::None, ' '};
    default:
        return {S::None, '?'};
    }
}

} // namespace tv
