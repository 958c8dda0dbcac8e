#pragma once

#include "tv/View.h"

#include <string>
#include <string_view>

namespace tv {

// Button flags (TButton::Flags).
inline constexpr std::uint8_t bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02,
                              bfBroadcast = 0x04;

// A push button with a "~hot~ letter" title. Pressing it (mouse click, Space or Enter while it
// has the focus, Alt+hot letter, the plain hot letter when the focused view leaves it alone, or
// cmDefault for the default button) puts its command as an evCommand event into the event
// queue, from where it reaches the modal dialog or window holding the button; with bfBroadcast
// it is broadcast to the owner instead. It is greyed and cannot be pressed while its command is
// disabled. The last row and column of its bounds hold its shadow.
class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    virtual void Press();

    std::string Title;
    std::uint16_t Command;
    std::uint8_t Flags;
    bool AmDefault;

private:
    void DrawState(bool down);
    bool HotKeyPressed(const TEvent& event) const;
    void TrackMouse(TEvent& event);
};

} // namespace tv
