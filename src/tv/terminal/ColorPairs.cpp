#include "tv/terminal/ColorPairs.h"

#include "tv/terminal/ColorMatch.h"

namespace tv {

namespace {

// PC order: black, blue, green, cyan, red, magenta, brown, grey. Curses: black, red, green,
// yellow, blue, magenta, cyan, white.
constexpr short pcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

} // namespace

ColorPairs::ColorPairs(int colors, int pairs, InitPair init)
    : colors_(colors), pairs_(pairs), init_(std::move(init)), span_(colors >= 256 ? 256 : 16),
      pairOf_(static_cast<std::size_t>(span_ * span_), 0) {}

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

ColorPairs::Style ColorPairs::StyleOf(TColorAttr attr, TCellColor fg, TCellColor bg) {
    if ((!fg.IsSet() && !bg.IsSet()) || colors_ < 8) {
        // Without colours the formatted ones are dropped; the attribute's rule stands.
        return StyleOf(attr);
    }
    Style style;
    int f = TerminalColor(attr & 0x0F);
    int b = TerminalColor(attr >> 4);
    if (colors_ < 16) {
        style.bold = (attr & 8) != 0;
    }
    if (fg.IsSet()) {
        f = NearestTerminalColor(fg, colors_);
        // Eight colours: a bright foreground is the dark one in bold.
        style.bold = colors_ < 16 && f >= 8;
        f = colors_ < 16 ? f & 7 : f;
    }
    if (bg.IsSet()) {
        b = NearestTerminalColor(bg, colors_);
        b = colors_ < 16 ? b & 7 : b;
    }
    style.pair = PairFor(static_cast<short>(f), static_cast<short>(b));
    return style;
}

int ColorPairs::PairFor(short fg, short bg) {
    if (fg == 7 && bg == 0) {
        return 0;
    }
    int& slot = pairOf_[static_cast<std::size_t>(fg * span_ + bg)];
    if (slot != 0) {
        return slot;
    }
    if (nextPair_ < pairs_ && init_(nextPair_, fg, bg)) {
        slot = nextPair_++;
        return slot;
    }
    // Out of pairs: the nearest classic colours, then the same without brightness, if those
    // exist, keep the picture readable; otherwise the default pair.
    if (fg >= 16 || bg >= 16) {
        slot = PairFor(static_cast<short>(fg >= 16 ? NearestOf16(RgbOfIndex(fg)) : fg),
                       static_cast<short>(bg >= 16 ? NearestOf16(RgbOfIndex(bg)) : bg));
    } else if (fg >= 8 || bg >= 8) {
        slot = PairFor(static_cast<short>(fg & 7), static_cast<short>(bg & 7));
    }
    return slot;
}

} // namespace tv
