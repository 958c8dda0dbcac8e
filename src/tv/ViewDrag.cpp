/*
 * Runs a move or resize as a nested event loop. DragView raises sfDragging, picks the mouse or
 * keyboard loop by the event that started it, and lowers the flag when that loop returns. Both
 * loops propose a position and size to MoveGrow, which fits them to the size range and limits
 * before Locate applies them, so the view changes live during the drag.
 */
#include "tv/Group.h"

#include <algorithm>

// Moving and resizing a view with the mouse or the keyboard (TView::DragView).

namespace tv {

void TView::MoveGrow(TPoint p, TPoint s, TRect limits, TPoint minSize, TPoint maxSize,
                     std::uint8_t mode) {
    // The size is settled first because the position bounds below depend on it. std::clamp needs
    // an upper bound not below the lower one, hence the max; if the two sizes conflict, minSize
    // wins.
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // Keep at least one cell inside the limits, and the limited edges inside entirely.
    p.x = std::clamp(p.x, limits.a.x - s.x + 1, std::max(limits.a.x - s.x + 1, limits.b.x - 1));
    p.y = std::clamp(p.y, limits.a.y - s.y + 1, std::max(limits.a.y - s.y + 1, limits.b.y - 1));
    if (mode & dmLimitHiX)
        p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY)
        p.y = std::min(p.y, limits.b.y - s.y);
    // The low edges come after the high ones, so they win when the view is larger than its limits:
    // 100 wide within 0 to 80, x becomes -20 and then 0.
    if (mode & dmLimitLoX)
        p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY)
        p.y = std::max(p.y, limits.a.y);
    Locate(TRect(p, p + s));
}

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.what == evMouseDown)
        DragWithMouse(event, mode, limits, minSize, maxSize);
    else
        DragWithKeys(mode, limits, minSize, maxSize);
    SetState(sfDragging, false);
}

void TView::DragWithMouse(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                          TPoint maxSize) {
    auto local = [this](TPoint where) { return Owner ? Owner->MakeLocal(where) : where; };
    // Taken in the owner's coordinates, since the view's own shift as it moves. Steps start from
    // these values, not from the last step, so clamping adds no drift.
    const TPoint start = local(event.mouse.where);
    const TPoint origin = Origin;
    const TPoint size = Size;
    TEvent e = event;
    for (;;) {
        // A release makes this false, but its position is still applied before the loop ends.
        const bool moving = MouseEvent(e, evMouseMove | evMouseAuto);
        const TPoint d = local(e.mouse.where) - start;
        if (mode & dmDragMove)
            MoveGrow(origin + d, Size, limits, minSize, maxSize, mode);
        else
            MoveGrow(Origin, size + d, limits, minSize, maxSize, mode);
        if (!moving)
            break;
    }
}

void TView::DragWithKeys(std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    const TRect saved = GetBounds();
    for (;;) {
        TEvent e;
        KeyEvent(e);
        TKeyCode key = e.keyDown.keyCode;
        bool shift = (e.keyDown.controlKeyState & kbShift) != 0;
        switch (key) {
        case kbShiftLeft:
            key = kbLeft, shift = true;
            break;
        case kbShiftRight:
            key = kbRight, shift = true;
            break;
        case kbShiftUp:
            key = kbUp, shift = true;
            break;
        case kbShiftDown:
            key = kbDown, shift = true;
            break;
        default:
            break;
        }
        // With both modes on, Shift selects resizing; with dmDragGrow alone, plain arrows resize
        // too.
        const bool grow = (mode & dmDragGrow) && (shift || !(mode & dmDragMove));
        TPoint p = Origin;
        TPoint s = Size;
        TPoint& target = grow ? s : p;
        switch (key) {
        case kbLeft:
            target.x -= 1;
            break;
        case kbRight:
            target.x += 1;
            break;
        case kbUp:
            target.y -= 1;
            break;
        case kbDown:
            target.y += 1;
            break;
        case kbCtrlLeft:
            p.x -= 8;
            break;
        case kbCtrlRight:
            p.x += 8;
            break;
        case kbHome:
            p.x = limits.a.x;
            break;
        case kbEnd:
            p.x = limits.b.x - s.x;
            break;
        case kbPgUp:
            p.y = limits.a.y;
            break;
        case kbPgDn:
            p.y = limits.b.y - s.y;
            break;
        case kbEnter:
            return;
        case kbEsc:
            Locate(saved);
            return;
        default:
            continue;
        }
        // Drops what the Ctrl, Home, End and page keys did to p when moving is not allowed.
        if (!(mode & dmDragMove))
            p = Origin;
        MoveGrow(p, s, limits, minSize, maxSize, mode);
    }
}

} // namespace tv
