/*
 * Shows one menu as a framed box and runs it modally until Execute has an outcome to report.
 * Choose handles a picked item: a command ends the box, while a submenu opens a nested TMenuBox
 * whose result Choose passes up. The caller creates the box, executes it, reads Result,
 * ChosenCommand and BarEntry, and then destroys it, so these fields must be set before Execute
 * returns.
 */
#include "tv/MenuBox.h"

#include "base/TextWidth.h"
#include "tv/MenuBar.h"
#include "tv/Program.h"

#include <algorithm>

namespace tv {

// Runs before the box exists, to give the base class its bounds, so it must not rely on members.
// The 4 extra columns are a border and a blank on each side: a name of 4 columns with a key text
// of 5 needs 4 + 2 + 5 = 11, which makes the box 15 wide.
TRect TMenuBox::BoundsFor(TPoint origin, const TMenu& menu) {
    int inner = 10;
    for (const TMenuItem& item : menu.Items) {
        int w = base::CStrWidth(item.Name);
        if (!item.Param.empty())
            w += 2 + base::TextWidth(item.Param);
        inner = std::max(inner, w);
    }
    const TPoint size{inner + 4, static_cast<int>(menu.Items.size()) + 2};
    // Keep the box on the screen.
    if (TProgram::application) {
        const TPoint screen = TProgram::application->Size;
        // The max comes last, so a box larger than the screen keeps its left and top edges in
        // view. On 80 columns, a box 15 wide asked for at 70 moves to 65.
        origin.x = std::max(0, std::min(origin.x, screen.x - size.x));
        origin.y = std::max(0, std::min(origin.y, screen.y - size.y));
    }
    return TRect(origin, origin + size);
}

TMenuBox::TMenuBox(TPoint origin, TMenu* menu, TMenuView* parentMenu)
    : TMenuView(BoundsFor(origin, *menu), menu, parentMenu) {
    State |= sfShadow;
    Current = -1;
    for (std::size_t i = 0; i < menu->Items.size(); ++i)
        if (!menu->Items[i].IsSeparator()) {
            Current = static_cast<int>(i);
            break;
        }
    // A Default of 0 counts as not set, so the first item that is no separator stays current.
    if (menu->Default > 0 && menu->Default < static_cast<int>(menu->Items.size()))
        Current = menu->Default;
}

void TMenuBox::Draw() {
    const TColorAttr normal = MapColor(1);
    const int w = Size.x;
    TDrawBuffer b;
    b.MoveChar(0, U'┌', normal, 1);
    b.MoveChar(1, U'─', normal, w - 2);
    b.MoveChar(w - 1, U'┐', normal, 1);
    WriteLine(0, 0, w, 1, b);
    for (std::size_t i = 0; i < Menu->Items.size(); ++i) {
        const TMenuItem& item = Menu->Items[i];
        const int y = static_cast<int>(i) + 1;
        TDrawBuffer line;
        if (item.IsSeparator()) {
            line.MoveChar(0, U'├', normal, 1);
            line.MoveChar(1, U'─', normal, w - 2);
            line.MoveChar(w - 1, U'┤', normal, 1);
        } else {
            const bool selected = static_cast<int>(i) == Current;
            const bool enabled = ItemEnabled(item);
            const std::uint16_t attrs = !enabled ? GetColor(selected ? 0x0505 : 0x0202)
                                                 : GetColor(selected ? 0x0604 : 0x0301);
            const auto textAttr = static_cast<TColorAttr>(attrs & 0xFF);
            line.MoveChar(0, U'│', normal, 1);
            line.MoveChar(1, U' ', textAttr, w - 2);
            line.MoveCStr(2, item.Name, attrs);
            if (!item.Param.empty())
                line.MoveStr(w - 2 - base::TextWidth(item.Param), item.Param, textAttr);
            if (item.IsSubMenu())
                line.MoveChar(w - 2, U'►', textAttr, 1);
            line.MoveChar(w - 1, U'│', normal, 1);
        }
        WriteLine(0, y, w, 1, line);
    }
    TDrawBuffer bottom;
    bottom.MoveChar(0, U'└', normal, 1);
    bottom.MoveChar(1, U'─', normal, w - 2);
    bottom.MoveChar(w - 1, U'┘', normal, 1);
    WriteLine(0, Size.y - 1, w, 1, bottom);
}

int TMenuBox::ItemAt(TPoint local) const {
    const int i = local.y - 1;
    if (local.x <= 0 || local.x >= Size.x - 1 || i < 0 ||
        i >= static_cast<int>(Menu->Items.size()) ||
        Menu->Items[static_cast<std::size_t>(i)].IsSeparator())
        return -1;
    return i;
}

// Tries up to n positions in the direction of `step`, wrapping round, to skip separators. With 4
// items, Up from 0 tries 3, then 2 if 3 is a separator. A menu of separators alone leaves Current
// as it is.
void TMenuBox::MoveCurrent(int step) {
    const int n = static_cast<int>(Menu->Items.size());
    for (int k = 1; k <= n; ++k) {
        const int i = ((Current + step * k) % n + n) % n;
        if (!Menu->Items[static_cast<std::size_t>(i)].IsSeparator()) {
            Current = i;
            break;
        }
    }
    DrawView();
}

// Returns true when this box has to close as well, with Result already set. A disabled item gives
// false, and so does -1, which Enter passes when nothing is current.
bool TMenuBox::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(Menu->Items.size()))
        return false;
    TMenuItem& item = Menu->Items[static_cast<std::size_t>(index)];
    if (!ItemEnabled(item))
        return false;
    if (!item.IsSubMenu()) {
        Result = Outcome::chosen;
        ChosenCommand = item.Command;
        return true;
    }
    auto* box = new TMenuBox(MakeGlobal(TPoint{Size.x - 2, index + 1}), item.SubMenu.get(), this);
    TProgram::application->ExecView(box);
    const Outcome outcome = box->Result;
    ChosenCommand = box->ChosenCommand;
    BarEntry = box->BarEntry;
    TView::Destroy(box);
    // Escape, Left or Right in a submenu closes just that submenu, and this box goes on.
    if (outcome == Outcome::chosen || outcome == Outcome::toBar) {
        Result = outcome;
        return true;
    }
    DrawView();
    return false;
}

std::uint16_t TMenuBox::Execute() {
    Result = Outcome::none;
    ChosenCommand = 0;
    DrawView();
    // Null for a nested box, whose parent is another box; Alt letters and clicks then cannot jump
    // to a bar entry.
    auto* bar = dynamic_cast<TMenuBar*>(ParentMenu);
    auto finish = [this](Outcome outcome) {
        Result = outcome;
        return outcome == Outcome::chosen ? ChosenCommand : std::uint16_t{0};
    };
    for (;;) {
        TEvent e;
        GetEvent(e);
        if (e.what == evKeyDown) {
            const TKeyCode key = e.keyDown.keyCode;
            if (key == kbUp)
                MoveCurrent(-1);
            else if (key == kbDown)
                MoveCurrent(1);
            else if (key == kbEnter) {
                if (Choose(Current))
                    return finish(Result);
            } else if (key == kbEsc)
                return finish(Outcome::cancelled);
            else if (key == kbLeft)
                return finish(Outcome::left);
            else if (key == kbRight)
                return finish(Outcome::right);
            else if (const char alt = AltLetterOf(key); alt && bar && bar->FindItem(alt) >= 0) {
                BarEntry = bar->FindItem(alt);
                return finish(Outcome::toBar);
            } else if (const int i = FindItem(static_cast<char>(e.keyDown.charCode())); i >= 0) {
                Current = i;
                DrawView();
                if (Choose(i))
                    return finish(Result);
            }
        } else if (e.what & (evMouseDown | evMouseMove | evMouseUp)) {
            if (MouseInView(e.mouse.where)) {
                const int i = ItemAt(MakeLocal(e.mouse.where));
                if (i >= 0 && i != Current) {
                    Current = i;
                    DrawView();
                }
                // Items are chosen on release, so the button can be held and dragged from item to
                // item. A release outside the box is ignored, so letting go on the bar after the
                // click that opened the box does not close it.
                if (e.what == evMouseUp && i >= 0 && Choose(i))
                    return finish(Result);
            } else if (e.what == evMouseDown) {
                if (bar && bar->MouseInView(e.mouse.where)) {
                    // A press on a bar entry moves there directly; a press beside the entries or
                    // elsewhere outside the box cancels.
                    BarEntry = bar->EntryAt(bar->MakeLocal(e.mouse.where).x);
                    if (BarEntry >= 0)
                        return finish(Outcome::toBar);
                }
                return finish(Outcome::cancelled);
            }
        }
    }
}

} // namespace tv
