#pragma once

#include "base/ShortString.h"
#include "tv/View.h"

#include <cstdint>

namespace app {

// The time of day at the right end of the menu bar, redrawn when the seconds change.
class TClockGadget : public tv::TView {
public:
    // Year, month, day, hour, minute, second; only the last three are ever written.
    struct DateTime {
        std::uint16_t year, month, day, hour, minute, second;
    };

    explicit TClockGadget(const tv::TRect& bounds);

    void Draw() override;
    virtual base::ShortString<10> FormatTime(std::uint16_t hour, std::uint16_t minute,
                                             std::uint16_t second);
    virtual void Update();

    // Milliseconds until the displayed seconds next change, for the event loop's sleep.
    static int MsToNextSecond();

    std::uint8_t Interval = 1;
    // All bytes 0xFF at first, so the first update always draws.
    DateTime ShownTime{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    base::ShortString<10> TimeText;
};

// The decimal text of n with "0" in front until it is two characters long.
base::String TwoDigits(std::uint16_t n);

} // namespace app
