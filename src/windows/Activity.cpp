/*
 * Reads activity from the desktop's windows afresh at each call, so no list is stored here. The
 * change count stands apart from that: it moves only through NoteActivityChange.
 */
#include "windows/Activity.h"

#include "tv/Desktop.h"
#include "tv/Program.h"
#include "windows/SessionWindow.h"

#include <algorithm>

namespace windows {
namespace {

std::uint32_t changes = 0;

} // namespace

std::uint32_t ActivityChanges() {
    return changes;
}

void NoteActivityChange() {
    ++changes;
}

TActivityList DesktopActivity() {
    TActivityList list{};
    if (tv::TProgram::deskTop == nullptr)
        return list;
    for (tv::TView* view : tv::TProgram::deskTop->SubViews()) {
        const auto* window = dynamic_cast<const TSessionWindow*>(view);
        // Numbers outside 1 to 9 must not reach the ten-entry array.
        if (window == nullptr || window->Number < 1 || window->Number > 9)
            continue;
        TActivity& entry = list[static_cast<std::size_t>(window->Number)];
        entry = std::max(entry, window->Activity);
    }
    return list;
}

TSessionWindow* MostPressingWindow() {
    TSessionWindow* best = nullptr;
    if (tv::TProgram::deskTop == nullptr)
        return best;
    for (tv::TView* view : tv::TProgram::deskTop->SubViews()) {
        auto* window = dynamic_cast<TSessionWindow*>(view);
        if (window == nullptr || window->Number < 1 || window->Activity == TActivity::None)
            continue;
        // With windows 4 at Mention, 2 at Text and 3 at Mention met in that order, 4 is taken, 2
        // loses, and 3 replaces 4 on its lower number.
        if (best == nullptr || window->Activity > best->Activity ||
            (window->Activity == best->Activity && window->Number < best->Number))
            best = window;
    }
    return best;
}

} // namespace windows
