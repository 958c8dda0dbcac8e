/*
 * Builds menu trees from expressions with "+". Items are appended to a TSubMenu or a TMenu, and a
 * finished TSubMenu turns into a TMenuItem that owns its nested menu. Items can be moved but not
 * copied, so everything passes along by move.
 */
#include "tv/Menu.h"

namespace tv {

TMenuItem::TMenuItem(std::string_view name, std::uint16_t command, TKeyCode keyCode,
                     std::uint16_t helpCtx, std::string_view param)
    : Name(name), Command(command), KeyCode(keyCode), HelpCtx(helpCtx), Param(param) {}

TMenuItem::TMenuItem(std::string_view name, TKeyCode keyCode, TMenu subMenu, std::uint16_t helpCtx)
    : Name(name), KeyCode(keyCode), HelpCtx(helpCtx),
      SubMenu(std::make_unique<TMenu>(std::move(subMenu))) {}

// Defined here because TMenu is still incomplete where the header declares TMenuItem, and
// destroying the unique_ptr needs the full type.
TMenuItem::TMenuItem(TMenuItem&&) noexcept = default;
TMenuItem& TMenuItem::operator=(TMenuItem&&) noexcept = default;
TMenuItem::~TMenuItem() = default;

char TMenuItem::HotLetter() const {
    const auto tilde = Name.find('~');
    if (tilde == std::string::npos || tilde + 1 >= Name.size())
        return 0;
    const char c = Name[tilde + 1];
    // Only a to z are changed to upper case; digits and other characters are returned as they are.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

TMenuItem NewLine() {
    return TMenuItem({}, 0, kbNoKey);
}

TSubMenu::TSubMenu(std::string_view name, TKeyCode keyCode, std::uint16_t helpCtx)
    : name_(name), keyCode_(keyCode), helpCtx_(helpCtx) {}

// Keeps a chain on a temporary an rvalue, which the conversion to TMenuItem requires. A named
// TSubMenu uses the overload below and needs std::move to be converted.
TSubMenu&& TSubMenu::operator+(TMenuItem item) && {
    menu_.Items.push_back(std::move(item));
    return std::move(*this);
}

TSubMenu& TSubMenu::operator+(TMenuItem item) & {
    menu_.Items.push_back(std::move(item));
    return *this;
}

TSubMenu::operator TMenuItem() && {
    // Moves the items out, so the TSubMenu is spent afterwards.
    return TMenuItem(name_, keyCode_, std::move(menu_), helpCtx_);
}

TMenu operator+(TMenu menu, TMenuItem item) {
    menu.Items.push_back(std::move(item));
    return menu;
}

TMenu operator+(TMenu menu, TSubMenu&& subMenu) {
    menu.Items.push_back(static_cast<TMenuItem>(std::move(subMenu)));
    return menu;
}

} // namespace tv
