/*
 * Keeps the enabled commands in one static set. Enabling and disabling work on a copy, which
 * ChangeCommands compares with the current set, so that commandSetChanged is raised only by a real
 * difference.
 */
#include "tv/View.h"

// The program-wide set of enabled commands, behind TView's static command functions.

namespace tv {

namespace {

// The window commands start disabled; a window enables them while it is selected.
TCommandSet StartCommands() {
    TCommandSet s = TCommandSet::All();
    for (const std::uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev})
        s.DisableCmd(c);
    return s;
}

TCommandSet& CurCommands() {
    // Made on first use, so it is ready even for a caller that runs during static initialization.
    static TCommandSet set = StartCommands();
    return set;
}

void ChangeCommands(const TCommandSet& next) {
    if (!(CurCommands() == next)) {
        CurCommands() = next;
        TView::commandSetChanged = true;
    }
}

} // namespace

bool TView::commandSetChanged = false;

bool TView::CommandEnabled(std::uint16_t command) {
    return CurCommands().Has(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
    TCommandSet next = CurCommands();
    next.EnableCmd(commands);
    ChangeCommands(next);
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet next = CurCommands();
    next.DisableCmd(commands);
    ChangeCommands(next);
}

void TView::EnableCommand(std::uint16_t command) {
    EnableCommands(TCommandSet{command});
}

void TView::DisableCommand(std::uint16_t command) {
    DisableCommands(TCommandSet{command});
}

void TView::SetCommands(const TCommandSet& commands) {
    ChangeCommands(commands);
}

TCommandSet TView::GetCommands() {
    return CurCommands();
}

// Assigns directly instead of going through ChangeCommands and lowers the flag, so going back to
// the start set is not reported as a change.
void TView::ResetCommands() {
    CurCommands() = StartCommands();
    commandSetChanged = false;
}

} // namespace tv
