#pragma once

#include "windows/SessionWindow.h"

#include <cstdint>

namespace app {

// The user commands of the program. The framework's own (cmQuit 1, cmMenu 3, cmClose 4,
// cmZoom 5, cmResize 6, cmNext 7, cmTile 25, cmCascade 26) keep their numbers; only commands
// below 256 can be disabled, so everything here is always enabled. The session window acts on
// Names, Find, Kick, Mode, Invite and Topic itself and defines their numbers.
inline constexpr std::uint16_t cmDosShell = 1009, cmJoin = 2100, cmQuery = 2101, cmNick = 2102,
                               cmDebug = 2103, cmVideoMode = 2104, cmInviteOnly = 2108,
                               cmSetup = 2110;
using windows::cmFind;
using windows::cmInvite;
using windows::cmKick;
using windows::cmMode;
using windows::cmNames;
using windows::cmTopic;

} // namespace app
