#pragma once

#include "tv/Commands.h"
#include "windows/Route.h"
#include "windows/SessionWindow.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace app {

// The user commands of the program. The framework's own (cmQuit 1, cmMenu 3, cmClose 4,
// cmZoom 5, cmResize 6, cmNext 7, cmTile 25, cmCascade 26) keep their numbers; only commands
// below 256 can be disabled, so everything here is always enabled. The session window acts on
// Names, Find, Kick, Mode, Invite and Topic itself and defines their numbers.
inline constexpr std::uint16_t cmDosShell = 1009, cmJoin = 2100, cmQuery = 2101, cmNick = 2102,
                               cmDebug = 2103, cmVideoMode = 2104, cmInviteOnly = 2108,
                               cmSetup = 2110, cmNextActivity = 2112;
using windows::cmFind;
using windows::cmInvite;
using windows::cmKick;
using windows::cmMode;
using windows::cmNames;
using windows::cmTopic;

// Every command and broadcast number of the program and of the framework, wherever it is
// defined, in one list: they all travel in the same field of an event, so two that shared a
// number would be taken for each other.
inline constexpr std::array AllCommandNumbers = {
    // The framework's commands and broadcasts.
    tv::cmValid, tv::cmQuit, tv::cmError, tv::cmMenu, tv::cmClose, tv::cmZoom, tv::cmResize,
    tv::cmNext, tv::cmPrev, tv::cmHelp, tv::cmOK, tv::cmCancel, tv::cmYes, tv::cmNo, tv::cmDefault,
    tv::cmTile, tv::cmCascade, tv::cmReceivedFocus, tv::cmReleasedFocus, tv::cmCommandSetChanged,
    tv::cmScrollBarChanged, tv::cmScrollBarClicked, tv::cmSelectWindowNum, tv::cmListItemSelected,
    // The routing broadcasts to the session windows.
    windows::cmSessionText, windows::cmCloseSession, windows::cmTargetText, windows::cmFindSession,
    windows::cmSetTopic, windows::cmNameAdd, windows::cmNameRemove, windows::cmNameChange,
    windows::cmNamesClear,
    // The commands a session window acts on itself.
    windows::cmNames, windows::cmKick, windows::cmMode, windows::cmInvite, windows::cmTopic,
    // The application's commands.
    cmDosShell, cmJoin, cmQuery, cmNick, cmDebug, cmVideoMode, cmInviteOnly, cmSetup,
    cmNextActivity};

template <std::size_t N> constexpr bool AllDifferent(const std::array<std::uint16_t, N>& numbers) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t k = i + 1; k < N; ++k)
            if (numbers[i] == numbers[k])
                return false;
    return true;
}

static_assert(AllDifferent(AllCommandNumbers), "two commands share a number");

} // namespace app
