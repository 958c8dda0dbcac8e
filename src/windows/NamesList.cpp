/*
 * Keeps a names list and the count row above it in step: the list passes its visibility changes on
 * to the row and asks it to redraw when the names change. The row stores no number but reads the
 * list's range as it draws, so the list must be alive then.
 */
#include "windows/NamesList.h"

#include "tv/DrawBuffer.h"
#include "tv/Palette.h"

#include <string>

namespace windows {

TNamesList::TNamesList(const tv::TRect& bounds, tv::TScrollBar* vScrollBar)
    : tv::TListBox(bounds, 1, vScrollBar) {}

void TNamesList::SetState(std::uint16_t aState, bool enable) {
    tv::TListBox::SetState(aState, enable);
    if ((aState & tv::sfVisible) == 0 || CountRow == nullptr)
        return;
    if (enable)
        CountRow->Show();
    else
        CountRow->Hide();
}

void TNamesList::NamesChanged() {
    // The range is set before the row is redrawn, because the row shows it.
    SetRange(List() != nullptr ? List()->Count() : 0);
    if (CountRow != nullptr)
        CountRow->DrawLater();
}

TNamesCount::TNamesCount(const tv::TRect& bounds, const TNamesList& list)
    : tv::TView(bounds), list_(list) {}

void TNamesCount::Draw() {
    const std::string number = std::to_string(list_.Range);
    std::string text = number + (list_.Range == 1 ? " name" : " names");
    // "301 names" takes 9 columns, so a row 8 wide shows "301".
    if (static_cast<int>(text.size()) > Size.x)
        text = number;
    tv::TDrawBuffer b;
    const tv::TColorAttr color = MapColor(1);
    b.MoveChar(0, U' ', color, Size.x);
    b.MoveStr(0, text, color, Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
}

// The names list's own normal colour, so the row reads as the list's top.
const tv::TPalette& TNamesCount::GetPalette() const {
    static const tv::TPalette palette("\x1A");
    return palette;
}

} // namespace windows
