/*
 * Lays out the desktop's windows side by side or overlapping, and moves between them on cmNext and
 * cmPrev. Both layouts take their windows from TileableWindows, then place them through Locate
 * between Lock and Unlock. The list runs from front to back, an order the cascade offsets and the
 * backward search of cmPrev depend on.
 */
#include "tv/Desktop.h"

#include "tv/Background.h"

#include <cmath>
#include <vector>

namespace tv {

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = InitBackground(GetExtent());
    if (Background)
        Insert(Background);
}

TBackground* TDesktop::InitBackground(const TRect& bounds) {
    return new TBackground(bounds, defaultPattern);
}

namespace {
std::vector<TView*> TileableWindows(TGroup& desktop) {
    std::vector<TView*> windows;
    for (TView* v : desktop.SubViews())
        if ((v->Options & ofTileable) && (v->State & sfVisible))
            windows.push_back(v);
    return windows;
}
} // namespace

void TDesktop::Tile(const TRect& area) {
    const std::vector<TView*> windows = TileableWindows(*this);
    // An empty list has to leave early: rows would be 0, and it is the divisor for cols.
    const int n = static_cast<int>(windows.size());
    if (n == 0)
        return;
    // Rows before columns: text windows are more useful wide than tall.
    const int rows = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int cols = (n + rows - 1) / rows;
    const int base = n / cols;
    // Five windows give rows 3, cols 2, base 2 and extra 1, so the first column holds two windows
    // and the second three.
    const int extra = n % cols; // the last `extra` columns take one window more
    Lock();
    int k = 0;
    for (int c = 0; c < cols; ++c) {
        const int inColumn = base + (c >= cols - extra ? 1 : 0);
        // Each right edge uses the same formula as the next left edge, so columns meet without
        // gaps and rounding is spread out: width 80 in three columns gives edges 0, 26, 53 and 80.
        const int x0 = area.a.x + area.width() * c / cols;
        const int x1 = area.a.x + area.width() * (c + 1) / cols;
        for (int r = 0; r < inColumn && k < n; ++r, ++k) {
            const int y0 = area.a.y + area.height() * r / inColumn;
            const int y1 = area.a.y + area.height() * (r + 1) / inColumn;
            windows[static_cast<std::size_t>(k)]->Locate(TRect(x0, y0, x1, y1));
        }
    }
    Unlock();
}

void TDesktop::Cascade(const TRect& area) {
    const std::vector<TView*> windows = TileableWindows(*this);
    const int n = static_cast<int>(windows.size());
    Lock();
    // The back-most window takes the corner; each one in front of it moves one cell in.
    for (int i = 0; i < n; ++i) {
        // Three windows get offsets 2, 1 and 0 from front to back, while all of them share the far
        // corner area.b.
        const int offset = n - 1 - i;
        windows[static_cast<std::size_t>(i)]->Locate(
            TRect(area.a.x + offset, area.a.y + offset, area.b.x, area.b.y));
    }
    Unlock();
}

void TDesktop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmNext:
        // Send the current window to the back; the one now in front takes over.
        if (Current && Current != Background && Valid(cmReleasedFocus)) {
            // Placing it just before the background makes it the back-most window without hiding
            // it behind the pattern.
            Current->PutInFrontOf(Background);
            ResetCurrent();
        }
        // The command counts as handled even when Valid refused the change or there was no window
        // to move.
        ClearEvent(event);
        break;
    case cmPrev: {
        // Walking from the back finds the window that cmNext would have sent there last, so cmPrev
        // undoes it.
        const auto& views = SubViews();
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            if ((*it)->Options & ofSelectable && ((*it)->State & sfVisible) && *it != Current &&
                *it != Background) {
                (*it)->Select();
                break;
            }
        ClearEvent(event);
        break;
    }
    default:
        break;
    }
}

} // namespace tv
