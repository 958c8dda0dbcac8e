#pragma once

#include "base/ShortString.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tv {
class TView;
}

namespace windows {

// Broadcasts through which the protocol code's port (TSessionRoutes) reaches session windows by
// name. Sent to the desktop, they are offered to its windows front to back and the first that
// clears the event takes it; the port hands them, in the same order, to the windows of the name
// only (TSessionIndex).
inline constexpr std::uint16_t cmSessionText = 2000, cmCloseSession = 2001, cmTargetText = 2002,
                               cmFindSession = 2003, cmSetTopic = 2004, cmNameAdd = 2005,
                               cmNameRemove = 2006, cmNameChange = 2007, cmNamesClear = 2008;

// What travels with cmTargetText and cmSetTopic to cmNameChange. It lives in the sender's storage
// for the duration of the broadcast; a window copies whatever it keeps.
struct TRouteInfo {
    base::String Target;
    const base::String* Prefix = nullptr;
    base::String* Text = nullptr;
    // For cmTargetText: whether Text as offered names the user, when the sender has searched it.
    std::optional<bool> MentionsUser;
};

// The one name comparison: equal after lowercasing A-Z.
bool NameMatches(std::string_view windowName, std::string_view name);

// Broadcasts `command` with `info` to the desktop; the view that took it, or nullptr.
tv::TView* SendToDesktop(std::uint16_t command, void* info);

} // namespace windows
