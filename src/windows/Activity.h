#pragma once

#include <array>
#include <cstdint>

namespace windows {

class TSessionWindow;

// What a window has received since it last had the focus, from least to most pressing: any
// line, a message sent privately (a line in a conversation window), a line that names the user.
enum class TActivity : std::uint8_t { None, Text, Private, Mention };

// The activity of the numbered session windows on the desktop, indexed by window number (1 to
// 9; entry 0 is always None).
using TActivityList = std::array<TActivity, 10>;
TActivityList DesktopActivity();

// The window to go to next, as Alt-A does: the one with the most pressing activity, the lowest
// number first among equals; nullptr when no numbered window has any.
TSessionWindow* MostPressingWindow();

// A count that moves on whenever a session window's activity may have changed (it rose, it was
// cleared, the window came or went), so that the status line asks for the list only then.
std::uint32_t ActivityChanges();
void NoteActivityChange();

} // namespace windows
