/*
 * Reduces a cell colour to a number the terminal can show, choosing by squared RGB distance.
 * NearestTerminalColor picks the path: with 256 colours an index passes through and an RGB value
 * goes to NearestOf256, while smaller terminals go through NearestOf16. RgbOfIndex turns indices
 * into RGB so that both kinds can be compared. Nothing here keeps state.
 */
#include "tv/terminal/ColorMatch.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tv {

namespace {

// clang-format off
constexpr std::array<std::uint32_t, 16> classic = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// clang-format on
constexpr std::array<int, 6> cubeLevels = {0, 95, 135, 175, 215, 255};

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// No square root is taken, as only the order of distances matters. The largest sum, 3 * 255 * 255
// = 195075, fits an int.
int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (const int shift : {16, 8, 0}) {
        const int d = Channel(a, shift) - Channel(b, shift);
        sum += d * d;
    }
    return sum;
}

// The cube level nearest to one channel value.
int NearestLevel(int v) {
    int best = 0;
    // The strict comparison below gives a tie to the lower level: 115 is 20 away from both 95 and
    // 135 and yields level 1.
    for (int i = 1; i < 6; ++i)
        if (std::abs(cubeLevels[static_cast<std::size_t>(i)] - v) <
            std::abs(cubeLevels[static_cast<std::size_t>(best)] - v))
            best = i;
    return best;
}

} // namespace

std::uint32_t RgbOfIndex(int index) {
    if (index < 16)
        return classic[static_cast<std::size_t>(std::max(0, index))];
    if (index < 232) {
        const int i = index - 16;
        const auto level = [](int n) {
            return static_cast<std::uint32_t>(cubeLevels[static_cast<std::size_t>(n)]);
        };
        // Index 110 gives i = 94 and the levels 2, 3 and 4, so red 135, green 175 and blue 215.
        return level(i / 36) << 16 | level(i / 6 % 6) << 8 | level(i % 6);
    }
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (std::min(index, 255) - 232));
    return grey << 16 | grey << 8 | grey;
}

int NearestOf16(std::uint32_t rgb) {
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (Distance(rgb, classic[static_cast<std::size_t>(i)]) <
            Distance(rgb, classic[static_cast<std::size_t>(best)]))
            best = i;
    return best;
}

int NearestOf256(std::uint32_t rgb) {
    // The classic sixteen differ between terminals, so only the cube and the grey ramp, whose
    // values are fixed, are candidates.
    const int cube = 16 + 36 * NearestLevel(Channel(rgb, 16)) + 6 * NearestLevel(Channel(rgb, 8)) +
                     NearestLevel(Channel(rgb, 0));
    const int mean = (Channel(rgb, 16) + Channel(rgb, 8) + Channel(rgb, 0)) / 3;
    // The ramp runs 8, 18, ... 238, and subtracting 3 rounds to the nearest step: a mean of 100
    // gives step 9, index 241, value 98.
    const int grey = 232 + std::clamp((mean - 3) / 10, 0, 23);
    return Distance(rgb, RgbOfIndex(grey)) < Distance(rgb, RgbOfIndex(cube)) ? grey : cube;
}

int NearestTerminalColor(TCellColor color, int colors) {
    if (colors >= 256)
        return color.IsIndexed() ? static_cast<int>(color.Value()) : NearestOf256(color.Value());
    if (color.IsIndexed() && color.Value() < 16)
        return static_cast<int>(color.Value());
    return NearestOf16(color.IsIndexed() ? RgbOfIndex(static_cast<int>(color.Value()))
                                         : color.Value());
}

} // namespace tv
