#pragma once

#include "tv/Menu.h"
#include "tv/View.h"

namespace tv {

// What menu bars and menu boxes share: a menu, the highlighted item, and the hot-key search.
class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

    const TPalette& GetPalette() const override;
    // Turns a key that is some item's KeyCode (searched through all submenus) into that item's
    // command while the menu is closed; an item whose command is disabled does not react.
    void HandleEvent(TEvent& event) override;
    // The enabled command item whose KeyCode is `key`, or nullptr.
    const TMenuItem* HotKey(TKeyCode key) const;
    // The item of this menu whose hot letter is `letter` (case-insensitive), or -1.
    int FindItem(char letter) const;
    static bool ItemEnabled(const TMenuItem& item);

    TMenu* Menu;
    TMenuView* ParentMenu;
    int Current = -1; // highlighted item, -1 for none
};

} // namespace tv
