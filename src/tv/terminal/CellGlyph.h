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

} // namespace tv
