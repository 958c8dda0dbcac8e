#pragma once

#include "tv/Screen.h"

#include <cstdint>

namespace tv {

// The colour a terminal offering `colors` colours shows for a cell colour: the index itself on
// a 256-colour terminal (an RGB value becomes the nearest of the colour cube and the grey
// ramp), else the nearest of the sixteen classic colours (0-7 dark, 8-15 bright, in the
// terminal's order). `color` must be set.
int NearestTerminalColor(TCellColor color, int colors);

// The RGB value of a 256-colour index as xterm defines the set.
std::uint32_t RgbOfIndex(int index);
// The nearest of the sixteen classic colours, and of indices 16-255, to an RGB value.
int NearestOf16(std::uint32_t rgb);
int NearestOf256(std::uint32_t rgb);

} // namespace tv
