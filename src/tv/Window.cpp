/*
 * Builds a framed, titled group that can be moved, zoomed, closed and selected by number.
 * HandleEvent lets the inner views go first and then acts on window commands, Tab keys and number
 * broadcasts they left uncleared. SetState switches the window commands as the selection comes and
 * goes, and Flags governs both which of resize, close and zoom are switched and which are obeyed.
 */
#include "tv/Window.h"

#include "base/TextWidth.h"
#include "tv/Frame.h"
#include "tv/ScrollBar.h"

#include <cstdint>

namespace tv {

TWindow::TWindow(const TRect& bounds, std::string_view title, int number)
    : TGroup(bounds), ZoomRect(bounds), Number(number), Title(title) {
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    // A null result is accepted and leaves the window without a frame. During construction an
    // override in a derived class is not reached.
    Frame = InitFrame(GetExtent());
    if (Frame)
        Insert(Frame);
}

TFrame* TWindow::InitFrame(const TRect& bounds) {
    return new TFrame(bounds);
}

const TPalette& TWindow::GetPalette() const {
    switch (Palette) {
    case wpCyanWindow:
        return CyanWindowPalette();
    case wpGrayWindow:
        return GrayWindowPalette();
    default:
        return BlueWindowPalette();
    }
}

std::string TWindow::GetTitle(int maxWidth) const {
    if (maxWidth <= 0)
        return {};
    // substr counts bytes, so the width is turned into a byte count first.
    return Title.substr(0, base::BytesThatFit(Title, maxWidth));
}

void TWindow::Close() {
    // Valid can refuse, and the window then stays open.
    if (Valid(cmClose))
        TView::Destroy(this);
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    // Size alone decides, not position. A 40x10 window at (5,3) with a maximum of 80x23 goes to
    // (0,0) at full size; the next call finds Size equal to max and restores the saved bounds.
    if (Size != max) {
        ZoomRect = GetBounds();
        Locate(TRect(TPoint{}, max));
    } else {
        Locate(ZoomRect);
    }
}

// The focus moving to or from another of the owner's views: news that none of this window's
// views follows (a label watches the control beside it), so it is not passed inside, which
// would cost every open window a walk over its views whenever the front window changes.
bool TWindow::FocusOfASibling(const TEvent& event) const {
    if (event.what != evBroadcast ||
        (event.message.command != cmReceivedFocus && event.message.command != cmReleasedFocus))
        return false;
    const auto* view = static_cast<const TView*>(event.message.infoPtr);
    // Focus news about this window itself, or about views inside it, is not filtered out.
    return view != nullptr && view != this && Owner != nullptr && view->Owner == Owner;
}

void TWindow::HandleEvent(TEvent& event) {
    if (FocusOfASibling(event))
        return;
    // If an inner view clears the event, what becomes evNothing and no branch below runs.
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        const bool forMe = !event.message.infoPtr || event.message.infoPtr == this;
        switch (event.message.command) {
        case cmResize:
            if ((Flags & (wfMove | wfGrow)) && Owner) {
                // The event is a command, not a mouse press, so DragView takes its keyboard loop
                // and returns after Enter or Esc.
                TPoint min, max;
                SizeLimits(min, max);
                // The window flags share their bit positions with the drag modes.
                DragView(event, static_cast<std::uint8_t>(DragMode | (Flags & (wfMove | wfGrow))),
                         Owner->GetExtent(), min, max);
                ClearEvent(event);
            }
            break;
        case cmClose:
            if ((Flags & wfClose) && forMe) {
                ClearEvent(event);
                // A modal window is not destroyed here; the request is turned into cmCancel.
                if (State & sfModal)
                    PutEvent(TEvent::Command(cmCancel));
                else
                    Close(); // may delete this window: nothing may follow
                return;
            }
            break;
        case cmZoom:
            if ((Flags & wfZoom) && forMe) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            FocusNext(true);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            FocusNext(false);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
        // infoPtr carries the window number itself, not an address.
        const auto wanted = reinterpret_cast<std::intptr_t>(event.message.infoPtr);
        if (Number != wnNoNumber && wanted == Number && (Options & ofSelectable)) {
            Select();
            ClearEvent(event);
        }
    }
}

void TWindow::SetState(std::uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if (aState & sfSelected) {
        // Re-enters this method without the sfSelected bit, so the recursion stops there.
        SetState(sfActive, enable);
        TCommandSet windowCommands{cmNext, cmPrev};
        if (Flags & (wfGrow | wfMove))
            windowCommands.EnableCmd(cmResize);
        if (Flags & wfClose)
            windowCommands.EnableCmd(cmClose);
        if (Flags & wfZoom)
            windowCommands.EnableCmd(cmZoom);
        // The command set is program-wide, so the window losing the selection must be told before
        // the one gaining it, or its disabling would undo the other's enabling.
        if (enable)
            EnableCommands(windowCommands);
        else
            DisableCommands(windowCommands);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = minWinSize;
}

TScrollBar* TWindow::StandardScrollBar(std::uint16_t options) {
    const TRect r = GetExtent();
    // The bar lies on the border line, clear of the corners: in a 40x10 window, (39,1)-(40,9) when
    // vertical and (2,9)-(38,10) when horizontal.
    const TRect bar = (options & sbVertical) ? TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                             : TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* sb = new TScrollBar(bar);
    Insert(sb);
    if (options & sbHandleKeyboard)
        sb->Options |= ofPostProcess;
    return sb;
}

} // namespace tv
