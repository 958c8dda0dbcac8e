/*
 * Draws the menu line and runs it as a nested event loop. HandleEvent turns an Alt letter, cmMenu
 * or a click into a call of Run, which blocks until a command is chosen or the menu is cancelled.
 * Run opens a submenu as a modal TMenuBox and, from the outcome it reads there, moves along the
 * bar or ends. The command is queued with PutEvent after Run has returned, so it is handled with
 * the menu already closed.
 */
#include "tv/MenuBar.h"

#include "base/TextWidth.h"
#include "tv/MenuBox.h"
#include "tv/Program.h"

namespace tv {

TMenuBar::TMenuBar(const TRect& bounds, TMenu menu)
    : TMenuView(bounds, nullptr, nullptr), menu_(std::make_unique<TMenu>(std::move(menu))) {
    // The base is built before menu_ exists, so it gets a null menu and the pointer is set here;
    // menu_ keeps the ownership.
    Menu = menu_.get();
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

// Each entry takes its name plus a blank on either side, and the first starts at column 1: with
// names 4 columns wide, the entries start at 1, 7 and 13.
int TMenuBar::EntryColumn(int index) const {
    int x = 1;
    for (int i = 0; i < index && i < static_cast<int>(Menu->Items.size()); ++i)
        x += base::CStrWidth(Menu->Items[static_cast<std::size_t>(i)].Name) + 2;
    return x;
}

int TMenuBar::EntryAt(int x) const {
    for (int i = 0; i < static_cast<int>(Menu->Items.size()); ++i) {
        const int start = EntryColumn(i);
        const int width = base::CStrWidth(Menu->Items[static_cast<std::size_t>(i)].Name) + 2;
        if (x >= start && x < start + width)
            return i;
    }
    return -1;
}

void TMenuBar::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', MapColor(1), Size.x);
    for (int i = 0; i < static_cast<int>(Menu->Items.size()); ++i) {
        const TMenuItem& item = Menu->Items[static_cast<std::size_t>(i)];
        const bool selected = running_ && i == Current;
        const bool enabled = ItemEnabled(item);
        // The low byte colours plain text and the high byte the hot letter; a disabled entry uses
        // one colour for both.
        const std::uint16_t attrs =
            !enabled ? GetColor(selected ? 0x0505 : 0x0202) : GetColor(selected ? 0x0604 : 0x0301);
        const int x = EntryColumn(i);
        if (x >= Size.x)
            break;
        b.MoveChar(x, U' ', static_cast<TColorAttr>(attrs & 0xFF), base::CStrWidth(item.Name) + 2);
        b.MoveCStr(x + 1, item.Name, attrs);
    }
    WriteLine(0, 0, Size.x, 1, b);
}

int TMenuBar::StepEntry(int from, int step) const {
    const int n = static_cast<int>(Menu->Items.size());
    // Adding n keeps the result from going negative: from 0 with step -1 and n 4, -1 % 4 is -1,
    // and -1 + 4 gives 3.
    return n == 0 ? -1 : ((from + step) % n + n) % n;
}

// `entry` must be a valid index unless the menu is empty. Once `drop` is set it stays set, so
// later moves along the bar open the submenus they reach.
std::uint16_t TMenuBar::Run(int entry, bool drop) {
    if (Menu->Items.empty())
        return 0;
    running_ = true;
    Current = entry;
    DrawView();
    std::uint16_t result = 0;
    // True for the first pass only, so that returning to a plain starting entry with the arrow
    // keys highlights it without choosing it.
    bool opening = true;
    for (bool done = false; !done;) {
        TMenuItem& item = Menu->Items[static_cast<std::size_t>(Current)];
        if (drop && !item.IsSubMenu() && entry == Current && opening) {
            // Opened on a plain item (Alt+letter or a click): it is chosen at once.
            result = ItemEnabled(item) ? item.Command : 0;
            break;
        }
        opening = false;
        if (drop && item.IsSubMenu()) {
            // One column left of the entry lines the names up: in the box and on the bar they
            // start at EntryColumn(Current) + 1, unless the screen edge shifts the box.
            auto* box = new TMenuBox(MakeGlobal(TPoint{EntryColumn(Current) - 1, 1}),
                                     item.SubMenu.get(), this);
            TProgram::application->ExecView(box);
            // The results are copied out first because Destroy ends the box's life.
            const TMenuBox::Outcome outcome = box->Result;
            const std::uint16_t chosen = box->ChosenCommand;
            const int barEntry = box->BarEntry;
            TView::Destroy(box);
            switch (outcome) {
            case TMenuBox::Outcome::chosen:
                result = chosen, done = true;
                break;
            // Moving onto a plain item only highlights it; the next submenu drops again.
            case TMenuBox::Outcome::left:
                Current = StepEntry(Current, -1);
                break;
            case TMenuBox::Outcome::right:
                Current = StepEntry(Current, 1);
                break;
            case TMenuBox::Outcome::toBar: {
                Current = barEntry;
                // A submenu needs no action here: `drop` is set, so the next pass opens it.
                const TMenuItem& target = Menu->Items[static_cast<std::size_t>(Current)];
                if (!target.IsSubMenu()) {
                    result = ItemEnabled(target) ? target.Command : 0;
                    done = true;
                }
                break;
            }
            default:
                done = true;
                break;
            }
            DrawView();
            continue;
        }
        TEvent e;
        GetEvent(e);
        int pick = -1;
        if (e.what == evKeyDown) {
            const TKeyCode key = e.keyDown.keyCode;
            if (key == kbLeft || key == kbRight) {
                Current = StepEntry(Current, key == kbLeft ? -1 : 1);
                DrawView();
            } else if (key == kbEnter || key == kbDown) {
                pick = Current;
            } else if (key == kbEsc) {
                done = true;
            } else if (const char alt = AltLetterOf(key); alt) {
                pick = FindItem(alt);
            } else {
                pick = FindItem(static_cast<char>(e.keyDown.charCode()));
            }
        } else if (e.what == evMouseDown) {
            if (MouseInView(e.mouse.where))
                pick = EntryAt(MakeLocal(e.mouse.where).x);
            else
                done = true;
        }
        if (pick >= 0) {
            Current = pick;
            const TMenuItem& chosen = Menu->Items[static_cast<std::size_t>(pick)];
            if (chosen.IsSubMenu()) {
                drop = true;
            } else if (ItemEnabled(chosen)) {
                result = chosen.Command;
                done = true;
            }
            DrawView();
        }
    }
    // Every path that set running_ comes through here; otherwise Draw would go on highlighting an
    // entry.
    running_ = false;
    Current = -1;
    DrawView();
    return result;
}

void TMenuBar::HandleEvent(TEvent& event) {
    auto issue = [this](std::uint16_t command) {
        if (command != 0 && CommandEnabled(command))
            PutEvent(TEvent::Command(command));
    };
    if (event.what == evKeyDown) {
        if (const char alt = AltLetterOf(event.keyDown.keyCode); alt) {
            const int entry = FindItem(alt);
            if (entry >= 0) {
                ClearEvent(event);
                issue(Run(entry, true));
                return;
            }
        }
    } else if (event.what == evCommand && event.message.command == cmMenu) {
        ClearEvent(event);
        issue(Run(Menu->Default >= 0 ? Menu->Default : 0, false));
        return;
    } else if (event.what == evMouseDown && MouseInView(event.mouse.where)) {
        const int entry = EntryAt(MakeLocal(event.mouse.where).x);
        ClearEvent(event);
        if (entry >= 0)
            issue(Run(entry, true));
        return;
    }
    TMenuView::HandleEvent(event);
}

} // namespace tv
