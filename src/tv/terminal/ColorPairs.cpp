#include "tv/terminal/ColorPairs.h"

namespace tv {

namespace {

// PC order: black, blue, green, cyan, red, magenta, brown, grey. Curses: black, red, green,
// yellow, blue, magenta, cyan, white.
constexpr short pcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

} // namespace

ColorPairs::ColorPairs(int colors, int pairs, InitPair init)
    : colors_(colors), pairs_(pairs), init_(std::move(init)) {}

short ColorPairs::TerminalColor(int pcColor) const {
    const short base = pcToCurses[pcColor & 7];
    const bool bright = (pcColor & 8) != 0;
    return static_cast<short>(bright && colors_ >= 16 ? base + 8 : base);
}

ColorPairs::Style ColorPairs::StyleOf(TColorAttr attr) {
    const int fg = attr & 0x0F;
    const int bg = attr >> 4;
    Style style;
    if (colors_ < 16) {
        style.bold = (fg & 8) != 0;
    }
    if (colors_ < 8) {
        // Monochrome: anything on a coloured background stands out by reversing.
        style.reverse = (bg & 7) != 0;
        return style;
    }
    style.pair = PairFor(TerminalColor(fg), TerminalColor(bg));
    return style;
}

int ColorPairs::PairFor(short fg, short bg) {
    if (fg == 7 && bg == 0) {
        return 0;
    }
    int& slot = pairOf_[static_cast<std::size_t>(fg * 16 + bg)];
    if (slot != 0) {
        return slot;
    }
    if (nextPair_ < pairs_ && init_(nextPair_, fg, bg)) {
        slot = nextPair_++;
        return slot;
    }
    // Out of pairs: the same colours without brightness, if those exist, keep the picture
    // readable; otherwise the default pair.
    if (fg >= 8 || bg >= 8) {
        slot = PairFor(static_cast<short>(fg & 7), static_cast<short>(bg & 7));
    }
    return slot;
}

} // namespace tv
