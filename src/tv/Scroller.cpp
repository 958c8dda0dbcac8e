/*
 * Keeps a view's Delta in step with two optional scroll bars. The bars hold the real position:
 * ScrollTo and SetLimit only set the bars, whose broadcast comes back through HandleEvent to
 * ScrollDraw, which copies their values into Delta.
 */
#include "tv/Scroller.h"

#include "tv/ScrollBar.h"

#include <algorithm>

namespace tv {

namespace {
// Scroller palette: 1 normal text, 2 selected text.
const TPalette& ScrollerPalette() {
    static const TPalette p("\x06\x07");
    return p;
}
} // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
    Options |= ofSelectable;
    EventMask |= evBroadcast;
}

const TPalette& TScroller::GetPalette() const {
    return ScrollerPalette();
}

void TScroller::SetLimit(int x, int y) {
    Limit = {x, y};
    // For an area 200 wide in a view 80 wide the range is 0 to 120 and a page is 79, which keeps
    // one column in sight.
    if (HScrollBar)
        HScrollBar->SetParams(HScrollBar->Value, 0, std::max(0, x - Size.x),
                              std::max(1, Size.x - 1), HScrollBar->ArStep);
    if (VScrollBar)
        VScrollBar->SetParams(VScrollBar->Value, 0, std::max(0, y - Size.y),
                              std::max(1, Size.y - 1), VScrollBar->ArStep);
}

void TScroller::ScrollTo(int x, int y) {
    if (HScrollBar)
        HScrollBar->SetValue(x);
    if (VScrollBar)
        VScrollBar->SetValue(y);
}

void TScroller::ScrollDraw() {
    const TPoint d{HScrollBar ? HScrollBar->Value : 0, VScrollBar ? VScrollBar->Value : 0};
    if (d != Delta) {
        Delta = d;
        DrawLater();
    }
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The null test keeps a broadcast without infoPtr from matching a bar that is absent.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr &&
        (event.message.infoPtr == HScrollBar || event.message.infoPtr == VScrollBar))
        ScrollDraw();
}

void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    // Needs the new Size, so it follows SetBounds; ScrollDraw then picks up values the bars
    // clamped before the view is drawn.
    SetLimit(Limit.x, Limit.y);
    ScrollDraw();
    DrawView();
}

void TScroller::ShowSBar(TScrollBar* bar) {
    if (!bar)
        return;
    if (GetState(sfActive | sfSelected))
        bar->Show();
    else
        bar->Hide();
}

void TScroller::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        ShowSBar(HScrollBar);
        ShowSBar(VScrollBar);
    }
}

} // namespace tv
