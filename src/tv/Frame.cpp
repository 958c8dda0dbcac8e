/*
 * Draws a window's border, title, number and icons, and turns mouse presses on them into window
 * commands or drags. Draw and HandleEvent both reach the window through Owner and test its Flags,
 * and they repeat the same column positions, so an icon moved in one must move in the other. When
 * the owner is not a TWindow, only plain lines are drawn and a press starts no command or drag.
 */
#include "tv/Frame.h"

#include "base/TextWidth.h"
#include "tv/Group.h"
#include "tv/Window.h"

#include <algorithm>

namespace tv {

namespace {
// Frame palette: 1 passive frame, 2 passive title, 3 active frame, 4 active title, 5 icons.
const TPalette& FramePalette() {
    static const TPalette p("\x01\x01\x02\x02\x03");
    return p;
}

struct Lines {
    char32_t tl, h, tr, v, bl, br;
};
constexpr Lines doubleLines{U'╔', U'═', U'╗', U'║', U'╚', U'╝'};
constexpr Lines singleLines{U'┌', U'─', U'┐', U'│', U'└', U'┘'};

constexpr int closeBoxX = 2; // "[■]" at columns 2..4
} // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

const TPalette& TFrame::GetPalette() const {
    return FramePalette();
}

void TFrame::Draw() {
    const auto* window = dynamic_cast<const TWindow*>(Owner);
    const bool active = (State & sfActive) != 0;
    const bool dragging = (State & sfDragging) != 0;
    const Lines& l = active ? doubleLines : singleLines;
    // Dragging takes precedence for the colour, while the line style still follows sfActive alone.
    const TColorAttr frameAttr = MapColor(dragging ? 5 : (active ? 3 : 1));
    const TColorAttr titleAttr = MapColor(active ? 4 : 2);
    const TColorAttr iconAttr = MapColor(5);
    const TColorAttr inside = MapColor(1);
    const int w = Size.x;

    TDrawBuffer b;
    b.MoveChar(0, l.tl, frameAttr, 1);
    b.MoveChar(1, l.h, frameAttr, w - 2);
    b.MoveChar(w - 1, l.tr, frameAttr, 1);
    if (window) {
        const bool zoomIcon = active && (window->Flags & wfZoom);
        // Leaves room for the zoom icon: at w = 40 the number goes in column 33 and the icon in
        // 35..37. Without wfZoom the number goes in column 37.
        const int numberX = (window->Flags & wfZoom) ? w - 7 : w - 3;
        if (window->Number >= 1 && window->Number <= 9 && numberX > 1)
            b.PutChar(numberX, static_cast<char32_t>(U'0' + window->Number));
        // The title goes between the close box and the number, centred where it can be.
        const int lo = closeBoxX + 4;
        const int hi = numberX;
        // The 2 columns held back are for the blanks drawn on either side of the title.
        const std::string title = window->GetTitle(hi - lo - 2);
        if (!title.empty()) {
            const int tw = base::TextWidth(title) + 2;
            // At w = 40 a title 10 columns wide gives tw = 12 and x = 14, so its blanks fall in
            // columns 14 and 25.
            int x = std::max(lo, (w - tw) / 2);
            if (x + tw > hi)
                x = hi - tw;
            b.MoveChar(x, U' ', titleAttr, 1);
            b.MoveStr(x + 1, title, titleAttr);
            b.MoveChar(x + tw - 1, U' ', titleAttr, 1);
        }
        if (active && (window->Flags & wfClose) && w >= 8) {
            b.MoveStr(closeBoxX, "[", frameAttr);
            b.MoveStr(closeBoxX + 1, "■", iconAttr);
            b.MoveStr(closeBoxX + 2, "]", frameAttr);
        }
        if (zoomIcon && w >= 12) {
            TPoint min, max;
            const_cast<TWindow*>(window)->SizeLimits(min, max);
            b.MoveStr(w - 5, "[", frameAttr);
            b.MoveStr(w - 4, window->Size == max ? "↕" : "↑", iconAttr);
            b.MoveStr(w - 3, "]", frameAttr);
        }
    }
    WriteLine(0, 0, w, 1, b);

    TDrawBuffer middle;
    middle.MoveChar(0, l.v, frameAttr, 1);
    middle.MoveChar(1, U' ', inside, w - 2);
    middle.MoveChar(w - 1, l.v, frameAttr, 1);
    WriteLine(0, 1, w, Size.y - 2, middle);

    TDrawBuffer bottom;
    bottom.MoveChar(0, l.bl, frameAttr, 1);
    bottom.MoveChar(1, l.h, frameAttr, w - 2);
    bottom.MoveChar(w - 1, l.br, frameAttr, 1);
    if (window && active && (window->Flags & wfGrow))
        bottom.PutAttribute(w - 1, iconAttr); // the resize corner
    // In a frame one row high the bottom line would overwrite the top one.
    if (Size.y > 1)
        WriteLine(0, Size.y - 1, w, 1, bottom);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != evMouseDown)
        return;
    auto* window = dynamic_cast<TWindow*>(Owner);
    if (!window)
        return;
    const TPoint m = MakeLocal(event.mouse.where);
    const bool active = (State & sfActive) != 0;
    const int w = Size.x;
    auto issue = [&](std::uint16_t command) {
        PutEvent(TEvent::Command(command, window));
        ClearEvent(event);
    };
    auto drag = [&](std::uint8_t mode) {
        TPoint min, max;
        window->SizeLimits(min, max);
        const TRect limits = window->Owner ? window->Owner->GetExtent() : window->GetBounds();
        window->DragView(event, static_cast<std::uint8_t>(window->DragMode | mode), limits, min,
                         max);
        ClearEvent(event);
    };
    if (m.y == 0) {
        // The order matters: the close box and zoom icon lie on the row that also moves the
        // window, so they are tested first. Both need an active window, but a double click
        // elsewhere on the row zooms an inactive one as well.
        if (active && (window->Flags & wfClose) && m.x >= closeBoxX && m.x <= closeBoxX + 2)
            issue(cmClose);
        else if ((window->Flags & wfZoom) &&
                 ((active && m.x >= w - 5 && m.x <= w - 3) || event.mouse.doubleClick))
            issue(cmZoom);
        else if (window->Flags & wfMove)
            drag(dmDragMove);
    } else if (m.y == Size.y - 1 && m.x >= w - 2 && (window->Flags & wfGrow)) {
        // The last two columns take hold of the corner, 38 and 39 at w = 40, though only the last
        // one is drawn in the icon colour.
        drag(dmDragGrow);
    }
}

void TFrame::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Draw picks its lines and colours from these two bits, so a change of other bits needs no
    // redraw here.
    if (aState & (sfActive | sfDragging))
        DrawView();
}

} // namespace tv
