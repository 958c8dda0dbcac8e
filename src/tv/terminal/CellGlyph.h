#pragma once

#include "tv/Screen.h"

namespace tv {

// What a backend writes for one screen cell: at most a base character, one combining mark and
// the long stroke overlay that draws strike-through (terminals have no attribute for it that
// curses knows), and how many columns the terminal will give it.
struct CellGlyph {
    wchar_t text[4] = {L' ', 0, 0, 0};
    int width = 1;
};

// The glyph for `cell`. Control characters and invalid code points become visible symbols so
// that nothing reaches the terminal as a control code; a wide character that would straddle
// the last column (`room` is the number of columns left) or that the cell does not reserve two
// columns for becomes one narrow symbol. Needs a UTF-8 locale for the widths.
CellGlyph GlyphOf(const TScreenCell& cell, int room);

// The symbols of a terminal's line-drawing set (terminfo acsc) that the framework's frames,
// shadows, scroll bars and desktop pattern use.
enum class LineSymbol {
    None,
    HLine,
    VLine,
    UpperLeft,
    UpperRight,
    LowerLeft,
    LowerRight,
    LeftTee,
    RightTee,
    TopTee,
    BottomTee,
    Plus,
    Checker,
    Block,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Bullet,
};

// What a terminal without UTF-8 is sent for a cell: a line-drawing symbol, or else one ASCII
// character: the cell's own when it is printable ASCII, a near ASCII form for a few symbols,
// '?' for any other text.
struct AsciiGlyph {
    LineSymbol symbol = LineSymbol::None;
    char ascii = ' ';
};
AsciiGlyph AsciiGlyphOf(const TScreenCell& cell);

} // namespace tv
