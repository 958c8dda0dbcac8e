#pragma once

#include "tv/MenuView.h"

#include <memory>

namespace tv {

// The menu line at the top of the screen. F10 (cmMenu) opens it, Alt+hot letter opens that
// entry, a click opens the entry under the mouse. Entries are submenus or plain items that
// issue their command when chosen. The chosen command is put as a command event.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu menu);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // Runs the menu from entry `entry` (dropping its submenu when `drop`); returns the chosen
    // command or 0 when cancelled.
    std::uint16_t Run(int entry, bool drop);
    // Column where entry `index` starts, and the entry at column `x` (-1 for none).
    int EntryColumn(int index) const;
    int EntryAt(int x) const;
    bool Running() const { return running_; }

private:
    int StepEntry(int from, int step) const;
    std::unique_ptr<TMenu> menu_;
    bool running_ = false;
};

} // namespace tv
