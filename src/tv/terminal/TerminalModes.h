#pragma once

#include <string_view>

namespace tv {

// Mouse reporting for clicks (1000), drags (1002) and in SGR form (1006, no 223-column limit),
// and bracketed paste (2004). Terminals that do not know a mode ignore it.
inline constexpr std::string_view terminalModesOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
inline constexpr std::string_view terminalModesOff = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// xterm's request to resize the window to `lines` x `columns`.
inline constexpr std::string_view windowSizeRequestFormat = "\x1b[8;%d;%dt";

} // namespace tv

namespace tv {

// Whether a terminal of type `term` may follow the window-size request: the Linux console and
// the multiplexers (tmux, screen; `inMultiplexer` when $TMUX or $STY is set) cannot.
bool TerminalMayResize(std::string_view term, bool inMultiplexer);

} // namespace tv
