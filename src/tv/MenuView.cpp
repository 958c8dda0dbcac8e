/*
 * Looks up keys and letters in a menu and turns a hot key into a command event. The key search
 * walks the whole submenu tree, while the letter search stays in one menu. A matched key is
 * cleared and its command posted with PutEvent, so the command arrives as an event of its own
 * instead of being carried out here.
 */
#include "tv/MenuView.h"

namespace tv {

namespace {
// Menu palette: 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected disabled,
// 6 selected shortcut.
const TPalette& MenuPalette() {
    static const TPalette p("\x02\x03\x04\x05\x06\x07");
    return p;
}

const TMenuItem* FindHotKey(const TMenu* menu, TKeyCode key) {
    if (!menu)
        return nullptr;
    for (const TMenuItem& item : menu->Items) {
        if (item.IsSubMenu()) {
            // Depth first, so the first match in menu order wins. An entry with a submenu is only
            // descended into; its own KeyCode is not compared.
            if (const TMenuItem* found = FindHotKey(item.SubMenu.get(), key))
                return found;
        } else if (item.KeyCode == key && !item.IsSeparator()) {
            return &item;
        }
    }
    return nullptr;
}
} // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), Menu(menu), ParentMenu(parentMenu) {
    // HandleEvent relies on this bit to be sent cmCommandSetChanged.
    EventMask |= evBroadcast;
}

const TPalette& TMenuView::GetPalette() const {
    return MenuPalette();
}

bool TMenuView::ItemEnabled(const TMenuItem& item) {
    if (item.IsSeparator() || item.Disabled)
        return false;
    // An entry with a submenu counts as enabled even if every command below it is disabled.
    return item.IsSubMenu() || CommandEnabled(item.Command);
}

const TMenuItem* TMenuView::HotKey(TKeyCode key) const {
    // Without this test, kbNoKey would match an item that has that value as its KeyCode.
    if (key == kbNoKey)
        return nullptr;
    const TMenuItem* item = FindHotKey(Menu, key);
    return (item && ItemEnabled(*item)) ? item : nullptr;
}

int TMenuView::FindItem(char letter) const {
    if (!Menu || letter == 0)
        return -1;
    // Folds ASCII letters only; the comparison expects HotLetter() in upper case.
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    for (std::size_t i = 0; i < Menu->Items.size(); ++i)
        if (Menu->Items[i].HotLetter() == letter)
            return static_cast<int>(i);
    return -1;
}

void TMenuView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evKeyDown) {
        if (const TMenuItem* item = HotKey(event.keyDown.keyCode)) {
            ClearEvent(event);
            PutEvent(TEvent::Command(item->Command));
        }
    } else if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) {
        // Whether an item is enabled depends on the command set, so its colours may have changed.
        DrawView();
    }
}

} // namespace tv
