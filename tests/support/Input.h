#pragma once

#include "tv/Event.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace support {

// A key event for a typed ASCII character (no scan code, as terminals deliver them).
inline tv::TEvent Char(char c) {
    return tv::TEvent::Key(static_cast<unsigned char>(c));
}

// A key event for one typed character beyond ASCII, given as its UTF-8 bytes.
inline tv::TEvent Typed(std::string_view utf8) {
    tv::TEvent e = tv::TEvent::Key(static_cast<unsigned char>(utf8.front()));
    for (std::size_t i = 0; i < utf8.size() && i < 4; ++i)
        e.keyDown.text[i] = utf8[i];
    e.keyDown.textLength = static_cast<std::uint8_t>(utf8.size());
    return e;
}

// The events of a left click at `where` (screen coordinates).
inline std::vector<tv::TEvent> Click(tv::TPoint where) {
    tv::TEvent down;
    down.what = tv::evMouseDown;
    down.mouse.where = where;
    down.mouse.buttons = tv::mbLeftButton;
    tv::TEvent up = down;
    up.what = tv::evMouseUp;
    up.mouse.buttons = 0;
    return {down, up};
}

} // namespace support
