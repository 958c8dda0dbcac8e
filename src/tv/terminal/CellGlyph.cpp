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

} // namespace tv
