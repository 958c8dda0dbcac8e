#include "base/FormatColors.h"

#include <array>

namespace base {

namespace {

// clang-format off
constexpr std::array<std::uint8_t, 99> indexOf = {
    // 0-15 in the terminal's own order: 15 white, 0 black, 4 blue, 2 green, 9 bright red,
    // 1 red, 5 magenta, 3 brown (orange), 11 yellow, 10 bright green, 6 cyan, 14 bright cyan,
    // 12 bright blue, 13 bright magenta, 8 dark grey, 7 grey.
    15, 0, 4, 2, 9, 1, 5, 3, 11, 10, 6, 14, 12, 13, 8, 7,
    52, 94, 100, 58, 22, 29, 23, 24, 17, 54, 53, 89,
    88, 130, 142, 64, 28, 35, 30, 25, 18, 91, 90, 125,
    124, 166, 184, 106, 34, 49, 37, 33, 19, 129, 127, 161,
    196, 208, 226, 154, 46, 86, 51, 75, 21, 171, 201, 198,
    203, 215, 227, 191, 83, 122, 87, 111, 63, 177, 207, 205,
    217, 223, 229, 193, 157, 158, 159, 153, 147, 183, 219, 212,
    16, 233, 235, 237, 239, 241, 244, 247, 250, 254, 231,
};
// clang-format on

} // namespace

int FormatColorIndex(std::uint32_t number) {
    return number < indexOf.size() ? indexOf[number] : -1;
}

} // namespace base
