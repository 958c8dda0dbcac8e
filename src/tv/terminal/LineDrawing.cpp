/*
 * Builds the curses cell for a glyph: LineDrawing finds the entry ncurses holds for its symbol,
 * and AsciiCellOf joins that entry's text with the caller's attributes and colour pair. A glyph
 * without a symbol keeps its ASCII character.
 */
#include "tv/terminal/LineDrawing.h"

namespace tv {

namespace {

// ncurses sets up the WACS_ entries when it starts a screen, so that must come first. The pointer
// leads into its own table and is not to be freed.
const cchar_t* LineDrawing(LineSymbol symbol) {
    switch (symbol) {
    case LineSymbol::HLine:
        return WACS_HLINE;
    case LineSymbol::VLine:
        return WACS_VLINE;
    case LineSymbol::UpperLeft:
        return WACS_ULCORNER;
    case LineSymbol::UpperRight:
        return WACS_URCORNER;
    case LineSymbol::LowerLeft:
        return WACS_LLCORNER;
    case LineSymbol::LowerRight:
        return WACS_LRCORNER;
    case LineSymbol::LeftTee:
        return WACS_LTEE;
    case LineSymbol::RightTee:
        return WACS_RTEE;
    case LineSymbol::TopTee:
        return WACS_TTEE;
    case LineSymbol::BottomTee:
        return WACS_BTEE;
    case LineSymbol::Plus:
        return WACS_PLUS;
    case LineSymbol::Checker:
        return WACS_CKBOARD;
    case LineSymbol::Block:
        return WACS_BLOCK;
    case LineSymbol::UpArrow:
        return WACS_UARROW;
    case LineSymbol::DownArrow:
        return WACS_DARROW;
    case LineSymbol::LeftArrow:
        return WACS_LARROW;
    case LineSymbol::RightArrow:
        return WACS_RARROW;
    case LineSymbol::Bullet:
        return WACS_BULLET;
    case LineSymbol::None:
        break;
    }
    return nullptr;
}

} // namespace

cchar_t AsciiCellOf(const AsciiGlyph& glyph, attr_t attrs, short pair) {
    wchar_t text[CCHARW_MAX + 1] = {static_cast<wchar_t>(glyph.ascii), 0};
    if (const cchar_t* symbol = LineDrawing(glyph.symbol); symbol != nullptr) {
        attr_t symbolAttrs = 0;
        short ignored = 0;
        getcchar(symbol, text, &symbolAttrs, &ignored, nullptr);
        // Without this bit a horizontal line in the VT100 set would show as the letter q. The
        // symbol's other attributes and its pair are left out, so the caller's stand.
        attrs |= symbolAttrs & A_ALTCHARSET;
    }
    cchar_t cc{};
    setcchar(&cc, text, attrs, pair, nullptr);
    return cc;
}

} // namespace tv
