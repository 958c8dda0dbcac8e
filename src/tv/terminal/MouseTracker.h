#pragma once

#include "tv/Event.h"

#include <cstdint>

namespace tv {

// Turns the mouse reports of a terminal (the button byte of `ESC [M` and `ESC [<`) into mouse
// events. It remembers which buttons are held, because a legacy release report does not say
// which button went up, and it marks a second press at the same place as a double click.
class MouseTracker {
public:
    static constexpr int doubleClickMs = 400;

    // `code` is the report's button value (already minus 32 for `ESC [M`), `x`/`y` are
    // zero-based cells, `release` is true for an SGR report ending in 'm'. Returns false when the
    // report gives no event (a horizontal wheel, an unknown button).
    bool Decode(int code, int x, int y, bool release, std::int64_t nowMs, TEvent& ev);

private:
    std::uint8_t held_ = 0;
    std::uint8_t lastPressButton_ = 0;
    TPoint lastPressAt_{-1, -1};
    std::int64_t lastPressMs_ = 0;
    bool lastWasDouble_ = false;
};

} // namespace tv
