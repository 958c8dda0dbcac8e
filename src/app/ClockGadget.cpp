/*
 * Shows the time as HH:MM:SS. Update polls the platform clock and caches the text, Draw paints
 * only that cache, and MsToNextSecond tells a caller how long to wait before polling again.
 */
#include "app/ClockGadget.h"

#include "platform/Clock.h"

#include <string>

namespace app {

base::String TwoDigits(std::uint16_t n) {
    base::String s(std::to_string(n));
    while (s.size() < 2)
        s = "0" + s;
    return s;
}

TClockGadget::TClockGadget(const tv::TRect& bounds) : tv::TView(bounds) {}

base::ShortString<10> TClockGadget::FormatTime(std::uint16_t hour, std::uint16_t minute,
                                               std::uint16_t second) {
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

void TClockGadget::Update() {
    const platform::TimeOfDay now = platform::clock().LocalTime();
    // Only the seconds are compared: a change of second is the only thing that redraws.
    const auto change = static_cast<std::uint16_t>(now.second - ShownTime.second);
    // The unsigned difference wraps at the minute: from 59 to 0 it is 65477, still not below
    // Interval.
    if (change < Interval)
        return;
    ShownTime.hour = now.hour;
    ShownTime.minute = now.minute;
    ShownTime.second = now.second;
    TimeText = FormatTime(now.hour, now.minute, now.second);
    DrawView();
}

void TClockGadget::Draw() {
    const tv::TColorAttr color = static_cast<tv::TColorAttr>(GetColor(2) & 0xFF);
    tv::TDrawBuffer b;
    b.MoveChar(0, U' ', color, Size.x);
    b.MoveStr(0, TimeText.view(), color, Size.x);
    WriteLine(0, 0, Size.x, 1, b);
}

int TClockGadget::MsToNextSecond() {
    const platform::TimeOfDay now = platform::clock().LocalTime();
    // At 37 hundredths this gives 630 ms and at 0 it gives 1000, so the wait is never zero.
    return (100 - now.hundredths % 100) * 10;
}

} // namespace app
