#pragma once

#include "tv/Keys.h"
#include "tv/Objects.h"

#include <cstdint>

namespace tv {

class TView;

// Event classes (TEvent::what).
inline constexpr std::uint16_t evNothing = 0x0000, evMouseDown = 0x0001, evMouseUp = 0x0002,
                               evMouseMove = 0x0004, evMouseAuto = 0x0008, evMouseWheel = 0x0020,
                               evKeyDown = 0x0010, evCommand = 0x0100, evBroadcast = 0x0200;
// Event masks.
inline constexpr std::uint16_t evMouse = 0x002F, evKeyboard = 0x0010, evMessage = 0xFF00,
                               evAll = 0xFFFF;

// Mouse buttons and wheel directions.
inline constexpr std::uint8_t mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04;
inline constexpr std::uint8_t mwUp = 0x01, mwDown = 0x02;

struct MouseEventType {
    TPoint where;             // global (screen) coordinates
    std::uint8_t buttons = 0; // buttons held
    std::uint8_t wheel = 0;   // mwUp or mwDown for evMouseWheel
    bool doubleClick = false;
    std::uint16_t controlKeyState = 0;
};

struct KeyDownEvent {
    TKeyCode keyCode = kbNoKey; // scan code in the high byte, character in the low byte
    std::uint16_t controlKeyState = 0;
    // A character beyond ASCII typed by the user, as UTF-8; empty for plain keys. The low byte of
    // keyCode then holds the first byte of it.
    char text[5] = {};
    std::uint8_t textLength = 0;

    std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
    std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
};

struct MessageEvent {
    std::uint16_t command = 0;
    void* infoPtr = nullptr;
};

struct TEvent {
    std::uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;
    // The view that cleared the event; Message returns it to the sender.
    TView* handledBy = nullptr;

    static TEvent Command(std::uint16_t command, void* info = nullptr) {
        TEvent e;
        e.what = evCommand;
        e.message = {command, info};
        return e;
    }
    static TEvent Broadcast(std::uint16_t command, void* info = nullptr) {
        TEvent e;
        e.what = evBroadcast;
        e.message = {command, info};
        return e;
    }
    static TEvent Key(TKeyCode code, std::uint16_t shift = 0) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = code;
        e.keyDown.controlKeyState = shift;
        return e;
    }
};

} // namespace tv
