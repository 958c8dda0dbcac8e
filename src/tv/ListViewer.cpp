/*
 * Keeps Range, Focused and TopItem consistent while a list is drawn, moved through and resized.
 * Movement keys, mouse and wheel work out a target item and hand it to FocusItemNum, which clamps
 * it and calls FocusItem to scroll, move the vertical bar and redraw. The bar also works the other
 * way: its broadcast comes back through HandleEvent to FocusItemNum. SetRange refits the focus and
 * scroll position when the item count or the view size changes.
 */
#include "tv/ListViewer.h"

#include "base/TextWidth.h"
#include "tv/Group.h"
#include "tv/ScrollBar.h"

#include <algorithm>

namespace tv {

namespace {

constexpr char32_t divider = U'\u2502';
constexpr int wheelStep = 3;

} // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols)) {
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    if (VScrollBar)
        VScrollBar->SetParams(0, 0, 0, std::max(1, Visible()), 1);
    if (HScrollBar)
        HScrollBar->SetStep(std::max(1, Size.x / NumCols), 1);
}

std::string TListViewer::GetText(int, int) {
    return {};
}

void TListViewer::SelectItem(int) {
    Message(Owner, evBroadcast, cmListItemSelected, this);
}

// Colours (list palette): 1 normal while focused, 2 normal otherwise, 3 the focused item, 4 a
// selected item, 5 the column divider.
void TListViewer::Draw() {
    const bool active = GetState(sfSelected | sfActive);
    const TColorAttr normal = MapColor(active ? 1 : 2);
    const TColorAttr focused = MapColor(3);
    const TColorAttr selected = MapColor(4);
    const TColorAttr dividerColor = MapColor(5);
    // The extra 1 leaves room for the dividers, and the last divider falls past the right edge.
    // With Size.x 41 and two columns, colWidth is 21 and the dividers are at 20 and 41, the second
    // outside the view.
    const int colWidth = Size.x / NumCols + 1;
    const int indent = HScrollBar ? HScrollBar->Value : 0;

    TDrawBuffer b;
    for (int row = 0; row < Size.y; ++row) {
        for (int col = 0; col < NumCols; ++col) {
            // Items run down each column first: with Size.y 10 and TopItem 20, row 3 of column 1
            // shows item 33.
            const int item = col * Size.y + row + TopItem;
            const int x = col * colWidth;
            TColorAttr color = normal;
            if (active && item == Focused && Range > 0) {
                color = focused;
                SetCursor(x + 1, row);
            } else if (item < Range && item != Focused && IsSelected(item)) {
                color = selected;
            }
            b.MoveChar(x, U' ', color, colWidth);
            if (item < Range) {
                const std::string text = GetText(item, 255);
                // The min keeps the start within the text, as substr throws for a position past
                // the end.
                const std::string_view shown = std::string_view(text).substr(
                    std::min(text.size(), base::BytesThatFit(text, indent)));
                b.MoveStr(x + 1, shown, color, colWidth - 2);
            } else if (item == 0) {
                b.MoveStr(x + 1, "<empty>", normal, colWidth - 2);
            }
            b.MoveChar(x + colWidth - 1, divider, dividerColor, 1);
        }
        WriteLine(0, row, Size.x, 1, b);
    }
}

void TListViewer::FocusItem(int item) {
    // Focused and TopItem are set before the bar is told: if the bar answers with
    // cmScrollBarChanged, FocusItemNum finds the item already focused and in view and stops there.
    Focused = item;
    if (item < TopItem) {
        TopItem = NumCols == 1 ? item : item - item % Size.y;
    } else if (item >= TopItem + Visible()) {
        // Several columns scroll by whole columns, with the item in the last one. With Size.y 10,
        // two columns and item 35, TopItem becomes 35 - 5 - 10 = 20; a single column gives 26,
        // with the item on the bottom row.
        TopItem = NumCols == 1 ? item - Size.y + 1 : item - item % Size.y - Size.y * (NumCols - 1);
    }
    TopItem = std::max(0, TopItem);
    if (VScrollBar)
        VScrollBar->SetValue(item);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    if (Range <= 0)
        return;
    // Callers may pass a target outside the list: PgDn from item 95 of 100 with 10 visible asks
    // for 105 and gets 99.
    item = std::clamp(item, 0, Range - 1);
    if (item != Focused || item < TopItem || item >= TopItem + Visible())
        FocusItem(item);
}

void TListViewer::SetRange(int range) {
    // Cutting 100 items to 30 with 10 visible, TopItem 50 and Focused 55 gives Focused 29 and
    // TopItem 20.
    Range = std::max(0, range);
    Focused = std::clamp(Focused, 0, std::max(0, Range - 1));
    // Items removed from the end must not leave empty rows while earlier items are hidden.
    if (TopItem + Visible() > Range)
        TopItem = std::max(0, Range - Visible());
    if (Focused < TopItem)
        TopItem = Focused;
    UpdateScrollBar();
    // A list filled item by item is drawn once per frame, not once per item.
    DrawLater();
}

void TListViewer::UpdateScrollBar() {
    if (VScrollBar)
        VScrollBar->SetParams(Focused, 0, std::max(0, Range - 1), std::max(1, Visible()), 1);
}

// Returns whether the key was used, so that HandleEvent leaves the others uncleared. Targets need
// no check here, because FocusItemNum clamps them.
bool TListViewer::HandleKey(const TEvent& event) {
    int target = Focused;
    switch (event.keyDown.keyCode) {
    case kbUp:
        target = Focused - 1;
        break;
    case kbDown:
        target = Focused + 1;
        break;
    case kbLeft:
        if (NumCols == 1)
            return false;
        target = Focused - Size.y;
        break;
    case kbRight:
        if (NumCols == 1)
            return false;
        target = Focused + Size.y;
        break;
    case kbPgUp:
        target = Focused - Visible();
        break;
    case kbPgDn:
        target = Focused + Visible();
        break;
    case kbHome:
        target = TopItem;
        break;
    case kbEnd:
        target = TopItem + Visible() - 1;
        break;
    case kbCtrlPgUp:
        target = 0;
        break;
    case kbCtrlPgDn:
        target = Range - 1;
        break;
    case kbSpace:
        if (Range > 0)
            SelectItem(Focused);
        return true;
    default:
        return false;
    }
    FocusItemNum(target);
    return true;
}

// Reverses the layout of Draw. The result may lie past Range, so the caller has to check it.
int TListViewer::ItemAt(TPoint global) const {
    const TPoint local = MakeLocal(global);
    const int colWidth = Size.x / NumCols + 1;
    return TopItem + (local.x / colWidth) * Size.y + local.y;
}

void TListViewer::HandleMouse(TEvent& event) {
    // Read before the loop, because MouseEvent puts later events into the same variable.
    const bool doubleClick = event.mouse.doubleClick;
    do {
        const TPoint local = MakeLocal(event.mouse.where);
        if (local.y < 0)
            FocusItemNum(Focused - 1);
        else if (local.y >= Size.y)
            FocusItemNum(Focused + 1);
        else if (ItemAt(event.mouse.where) < Range)
            FocusItemNum(ItemAt(event.mouse.where));
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (doubleClick && Range > 0)
        SelectItem(Focused);
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown:
        if (MouseInView(event.mouse.where)) {
            HandleMouse(event);
            ClearEvent(event);
        }
        break;
    case evMouseWheel:
        if (MouseInView(event.mouse.where)) {
            FocusItemNum(Focused + (event.mouse.wheel == mwUp ? -wheelStep : wheelStep));
            ClearEvent(event);
        }
        break;
    case evKeyDown:
        if (HandleKey(event))
            ClearEvent(event);
        break;
    case evBroadcast:
        if (event.message.command == cmScrollBarChanged) {
            // Without the null tests, a broadcast with a null infoPtr would match a missing bar.
            if (VScrollBar && event.message.infoPtr == VScrollBar)
                FocusItemNum(VScrollBar->Value);
            else if (HScrollBar && event.message.infoPtr == HScrollBar)
                DrawView();
        }
        break;
    default:
        break;
    }
}

void TListViewer::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        const bool show = GetState(sfActive | sfVisible);
        for (TScrollBar* bar : {HScrollBar, VScrollBar}) {
            if (!bar)
                continue;
            if (show)
                bar->Show();
            else
                bar->Hide();
        }
        DrawView();
    }
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    if (HScrollBar)
        HScrollBar->SetStep(std::max(1, Size.x / NumCols), HScrollBar->ArStep);
    // The count is unchanged; the call refits TopItem and the bar's page to the new size. With 30
    // items in one column, growing from 10 to 20 rows at TopItem 20 moves it to 10.
    SetRange(Range);
}

const TPalette& TListViewer::GetPalette() const {
    static const TPalette palette("\x1A\x1A\x1B\x1C\x1D");
    return palette;
}

} // namespace tv
