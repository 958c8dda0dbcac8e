#pragma once

#include "tv/Commands.h"
#include "tv/Keys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct TMenu;

// One entry of a menu: a command item, a submenu, or a separator line (empty Name).
// Name holds "~hot~" letters; Param is the key text shown on the right ("Alt-X").
struct TMenuItem {
    TMenuItem(std::string_view name, std::uint16_t command, TKeyCode keyCode,
              std::uint16_t helpCtx = hcNoContext, std::string_view param = {});
    TMenuItem(std::string_view name, TKeyCode keyCode, TMenu subMenu,
              std::uint16_t helpCtx = hcNoContext);
    TMenuItem(TMenuItem&&) noexcept;
    TMenuItem& operator=(TMenuItem&&) noexcept;
    ~TMenuItem();

    bool IsSeparator() const { return Name.empty(); }
    bool IsSubMenu() const { return SubMenu != nullptr; }
    // The hot letter (upper case), or 0.
    char HotLetter() const;

    std::string Name;
    std::uint16_t Command = 0;
    bool Disabled = false;
    TKeyCode KeyCode = kbNoKey;
    std::uint16_t HelpCtx = hcNoContext;
    std::string Param;
    std::unique_ptr<TMenu> SubMenu;
};

struct TMenu {
    std::vector<TMenuItem> Items;
    int Default = 0; // index of the item highlighted when the menu opens
};

// A separator line for a menu box.
TMenuItem NewLine();

// Builds a submenu entry: TSubMenu("~F~ile", kbAltF) + TMenuItem(...) + TMenuItem(...).
class TSubMenu {
public:
    TSubMenu(std::string_view name, TKeyCode keyCode, std::uint16_t helpCtx = hcNoContext);
    TSubMenu&& operator+(TMenuItem item) &&;
    TSubMenu& operator+(TMenuItem item) &;
    operator TMenuItem() &&;

private:
    std::string name_;
    TKeyCode keyCode_;
    std::uint16_t helpCtx_;
    TMenu menu_;
};

// Builds a menu: TMenu() + (TSubMenu(...) + TMenuItem(...)) + TMenuItem("~J~oin", cmJoin, 0).
// Put each submenu chain in parentheses so its items go into the submenu.
TMenu operator+(TMenu menu, TMenuItem item);
TMenu operator+(TMenu menu, TSubMenu&& subMenu);

} // namespace tv
