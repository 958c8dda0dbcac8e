/*
 * Splits a report's button code into modifier bits, a wheel or motion flag and a two-bit button
 * number, and fills one event from them. Presses and releases update the set of held buttons,
 * which motion and wheel events then carry. Presses also leave their button, place and time
 * behind, so reports must be decoded in the order they arrive for double clicks to be found.
 */
#include "tv/terminal/MouseTracker.h"

namespace tv {

namespace {

constexpr int motionBit = 32, wheelBit = 64, extraButtonBit = 128;

std::uint16_t ShiftStateOfMouse(int code) {
    std::uint16_t state = 0;
    if (code & 4) {
        state |= kbLeftShift;
    }
    if (code & 8) {
        state |= kbAltShift;
    }
    if (code & 16) {
        state |= kbCtrlShift;
    }
    return state;
}

std::uint8_t ButtonOf(int low) {
    switch (low) {
    case 0:
        return mbLeftButton;
    case 1:
        return mbMiddleButton;
    case 2:
        return mbRightButton;
    default:
        return 0;
    }
}

} // namespace

bool MouseTracker::Decode(int code, int x, int y, bool release, std::int64_t nowMs, TEvent& ev) {
    if (code < 0 || (code & extraButtonBit) || x < 0 || y < 0) {
        return false;
    }
    ev = TEvent{};
    ev.mouse.where = {x, y};
    ev.mouse.controlKeyState = ShiftStateOfMouse(code);
    const int low = code & 3;
    // The wheel is tested first because its low bits give a direction, not a button: 64 is up, 65
    // down.
    if (code & wheelBit) {
        if (low > 1) {
            return false; // horizontal wheel: nothing in the framework scrolls sideways
        }
        ev.what = evMouseWheel;
        ev.mouse.wheel = low == 0 ? mwUp : mwDown;
        ev.mouse.buttons = held_;
        return true;
    }
    if (code & motionBit) {
        ev.what = evMouseMove;
        ev.mouse.buttons = held_;
        return true;
    }
    const std::uint8_t button = ButtonOf(low);
    if (release || button == 0) {
        // A legacy release (button 3) does not name the button: all are up.
        held_ = button == 0 ? 0 : static_cast<std::uint8_t>(held_ & ~button);
        ev.what = evMouseUp;
        ev.mouse.buttons = held_;
        return true;
    }
    held_ |= button;
    ev.what = evMouseDown;
    ev.mouse.buttons = held_;
    // After a double click the next press counts as a first one: presses at 0, 300 and 500 ms on
    // one cell give single, double, single.
    const bool again = button == lastPressButton_ && ev.mouse.where == lastPressAt_ &&
                       nowMs - lastPressMs_ <= doubleClickMs && !lastWasDouble_;
    ev.mouse.doubleClick = again;
    lastWasDouble_ = again;
    lastPressButton_ = button;
    lastPressAt_ = ev.mouse.where;
    lastPressMs_ = nowMs;
    return true;
}

} // namespace tv
