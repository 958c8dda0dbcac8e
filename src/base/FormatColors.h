#pragma once

#include <cstdint>

namespace base {

// The colour numbers of formatting codes in the 256-colour set that terminals share: 0-15 are
// the sixteen classic colours (white, black, navy, green, red, maroon, purple, orange, yellow,
// lime, teal, cyan, blue, pink, grey, silver), 16-98 the extended range, each given as the
// 256-colour index the convention lists for it. Numbers above 98 have no colour: -1.
int FormatColorIndex(std::uint32_t number);

} // namespace base
