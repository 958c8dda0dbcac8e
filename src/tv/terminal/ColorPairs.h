#pragma once

#include "tv/Screen.h"

#include <functional>
#include <vector>

namespace tv {

// Maps PC colour attributes, and the colours of formatted text, onto the terminal's colour
// pairs, creating each pair the first time it is needed. Terminals with fewer than 16 colours
// show a bright foreground as bold and a bright background as its dark colour.
class ColorPairs {
public:
    // Creates pair `pair` with terminal colours `fg` and `bg`; false when the terminal refuses.
    using InitPair = std::function<bool(int pair, short fg, short bg)>;

    struct Style {
        int pair = 0;
        bool bold = false;
        bool reverse = false;
    };

    // `colors` and `pairs` are what the terminal offers. Pair 0 is taken to be grey on black
    // (the backend sets the default colours so).
    ColorPairs(int colors, int pairs, InitPair init);

    Style StyleOf(TColorAttr attr);
    // The attribute with formatted colours in place of its own where they are set, mapped to
    // what the terminal has: 256 colours as they are, 16 as the nearest classic colour, 8 with
    // bright foregrounds as bold, none without colours.
    Style StyleOf(TColorAttr attr, TCellColor fg, TCellColor bg);

    // The terminal colour of a PC colour number 0-15 (the PC counts blue first, curses red).
    short TerminalColor(int pcColor) const;

private:
    int PairFor(short fg, short bg);

    int colors_;
    int pairs_;
    InitPair init_;
    int nextPair_ = 1;
    int span_;                // terminal colour numbers a pair may use
    std::vector<int> pairOf_; // by terminal fg * span_ + bg; 0 = not made yet
};

} // namespace tv
