#pragma once

#include "tv/terminal/CellGlyph.h"

#include <ncursesw/curses.h>

namespace tv {

// The cell ncurses is to write for a cell on a terminal without UTF-8: a line-drawing symbol
// in the terminal's alternate character set where terminfo names one (acsc), else the ASCII
// stand-in ncurses keeps for it; any other text as one ASCII character. Needs the C locale, in
// which ncurses sets up its line-drawing symbols for the terminal's own set.
cchar_t AsciiCellOf(const AsciiGlyph& glyph, attr_t attrs, short pair);

} // namespace tv
