/*
 * Turns keys, clicks and thumb drags into changes of Value, and draws the bar from Value, Min and
 * Max. The setters, the keys and the mouse all end in SetParams, which clamps and stores the
 * numbers, queues a redraw and, if Value moved, tells the owner through ScrollDraw. Draw and
 * GetPartCode both ask ThumbPos where the thumb is, so what is drawn and what a click hits stay in
 * step.
 */
#include "tv/ScrollBar.h"

#include "tv/Group.h"

#include <algorithm>

namespace tv {

namespace {
// Scroll bar palette: 1 page area, 2 arrows, 3 thumb.
const TPalette& ScrollBarPalette() {
    static const TPalette p("\x04\x05\x05");
    return p;
}

struct Glyphs {
    char32_t lessArrow, moreArrow, page, thumb;
};
constexpr Glyphs verticalGlyphs{U'▲', U'▼', U'░', U'■'};
constexpr Glyphs horizontalGlyphs{U'◄', U'►', U'░', U'■'};
} // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    // Vertical() reads Size, which the TView constructor has already set. With these flags a
    // vertical bar keeps its width, stays with the owner's right edge and stretches in height; a
    // horizontal one does the same along the bottom edge.
    GrowMode = Vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                          : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

const TPalette& TScrollBar::GetPalette() const {
    return ScrollBarPalette();
}

// Scales Value to a cell from 1 to Length(), cell 0 being the first arrow. On a bar of 12 cells
// Length() is 10, so Value 50 in 0..100 gives 1 + 50 * 9 / 100 = 5. The division truncates, so the
// last cell is reached only at Max. The product is formed in long long because a wide range times
// the length could overflow int.
int TScrollBar::ThumbPos() const {
    const int length = Length();
    if (Max <= Min || length <= 1)
        return 1;
    return 1 + static_cast<int>(static_cast<long long>(Value - Min) * (length - 1) / (Max - Min));
}

void TScrollBar::Draw() {
    const Glyphs& g = Vertical() ? verticalGlyphs : horizontalGlyphs;
    const int total = Vertical() ? Size.y : Size.x;
    const int thumb = ThumbPos();
    TDrawBuffer b;
    b.MoveChar(0, g.lessArrow, MapColor(2), 1);
    // The thumb is drawn over the page area, so this fill must come first. A bar of two cells or
    // fewer has room for neither.
    b.MoveChar(1, g.page, MapColor(1), std::max(0, total - 2));
    if (total > 2)
        b.MoveChar(thumb, g.thumb, MapColor(3), 1);
    b.MoveChar(total - 1, g.moreArrow, MapColor(2), 1);
    if (Vertical()) {
        // The buffer holds the bar as one row, so a vertical bar writes it out cell by cell, one
        // per screen row.
        for (int y = 0; y < total; ++y)
            WriteBuf(0, y, 1, 1, &b[y]);
    } else {
        WriteLine(0, 0, total, 1, b);
    }
}

void TScrollBar::ScrollDraw() {
    Message(Owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
    // Max is settled first because std::clamp requires its lower bound not to exceed the upper
    // one.
    max = std::max(max, min);
    value = std::clamp(value, min, max);
    const int oldValue = Value;
    const bool changed = value != Value || min != Min || max != Max;
    Value = value;
    Min = min;
    Max = max;
    PgStep = pgStep;
    ArStep = arStep;
    // A bar follows every line added to its view; drawn at the next flush, it costs one draw
    // per frame however many lines came.
    if (changed)
        DrawLater();
    // Sent last, so that a receiver reading the bar finds the new range and steps too. A change of
    // range alone is not broadcast, but one that forces Value to move is: with Value 80,
    // SetRange(0, 50) leaves 50 and broadcasts. A receiver that sets the same value again causes
    // no further broadcast.
    if (oldValue != Value)
        ScrollDraw();
}

void TScrollBar::SetRange(int min, int max) {
    SetParams(Value, min, max, PgStep, ArStep);
}

void TScrollBar::SetValue(int value) {
    SetParams(value, Min, Max, PgStep, ArStep);
}

void TScrollBar::SetStep(int pgStep, int arStep) {
    SetParams(Value, Min, Max, pgStep, arStep);
}

int TScrollBar::GetPartCode(TPoint mouse) const {
    if (!GetExtent().contains(mouse))
        return sbNone;
    const int pos = Vertical() ? mouse.y : mouse.x;
    const int total = Vertical() ? Size.y : Size.x;
    const int thumb = ThumbPos();
    // The arrows are tested before the thumb, because on a bar of two cells ThumbPos still answers
    // 1, which is the second arrow.
    if (pos == 0)
        return Vertical() ? sbUpArrow : sbLeftArrow;
    if (pos == total - 1)
        return Vertical() ? sbDownArrow : sbRightArrow;
    if (pos == thumb)
        return sbIndicator;
    if (pos < thumb)
        return Vertical() ? sbPageUp : sbPageLeft;
    return Vertical() ? sbPageDown : sbPageRight;
}

void TScrollBar::StepFor(int part) {
    switch (part) {
    case sbUpArrow:
    case sbLeftArrow:
        // Steps may overshoot either end; SetParams clamps the result.
        SetValue(Value - ArStep);
        break;
    case sbDownArrow:
    case sbRightArrow:
        SetValue(Value + ArStep);
        break;
    case sbPageUp:
    case sbPageLeft:
        SetValue(Value - PgStep);
        break;
    case sbPageDown:
    case sbPageRight:
        SetValue(Value + PgStep);
        break;
    default:
        break;
    }
}

bool TScrollBar::HandleKey(TEvent& event) {
    // True means the key belongs to the bar, even when Value is already at its limit and does not
    // move, so the caller clears the event in that case too.
    const TKeyCode key = event.keyDown.keyCode;
    if (Vertical()) {
        switch (key) {
        case kbUp:
        case kbCtrlE:
            SetValue(Value - ArStep);
            return true;
        case kbDown:
        case kbCtrlX:
            SetValue(Value + ArStep);
            return true;
        case kbPgUp:
        case kbCtrlR:
            SetValue(Value - PgStep);
            return true;
        case kbPgDn:
        case kbCtrlC:
            SetValue(Value + PgStep);
            return true;
        case kbCtrlPgUp:
            SetValue(Min);
            return true;
        case kbCtrlPgDn:
            SetValue(Max);
            return true;
        default:
            return false;
        }
    }
    switch (key) {
    case kbLeft:
    case kbCtrlS:
        SetValue(Value - ArStep);
        return true;
    case kbRight:
    case kbCtrlD:
        SetValue(Value + ArStep);
        return true;
    case kbCtrlLeft:
    case kbCtrlA:
        SetValue(Value - PgStep);
        return true;
    case kbCtrlRight:
    case kbCtrlF:
        SetValue(Value + PgStep);
        return true;
    case kbHome:
        SetValue(Min);
        return true;
    case kbEnd:
        SetValue(Max);
        return true;
    default:
        return false;
    }
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evKeyDown) {
        if ((State & sfVisible) && HandleKey(event))
            ClearEvent(event);
        return;
    }
    if (event.what != evMouseDown)
        return;
    // Delivered before Value moves, so the owner hears of the click ahead of any
    // cmScrollBarChanged it leads to.
    Message(Owner, evBroadcast, cmScrollBarClicked, this);
    const int part = GetPartCode(MakeLocal(event.mouse.where));
    if (part == sbIndicator) {
        // Drag the thumb: the value follows the mouse along the bar until release.
        TEvent e = event;
        // The button state is checked at the bottom, so the position of the release is applied as
        // well before the loop ends.
        for (;;) {
            const bool down = MouseEvent(e, evMouseMove | evMouseAuto);
            const TPoint m = MakeLocal(e.mouse.where);
            const int pos = std::clamp((Vertical() ? m.y : m.x), 1, std::max(1, Length()));
            // Maps a cell back to a value: with Length() 10 and a range of 0..100, cell 1 gives 0,
            // cell 5 gives 4 * 100 / 9 = 44 and cell 10 gives 100. A length of 1 would divide by
            // zero.
            if (Length() > 1)
                SetValue(Min + static_cast<int>(static_cast<long long>(pos - 1) * (Max - Min) /
                                                (Length() - 1)));
            if (!down)
                break;
        }
    } else {
        StepFor(part);
    }
    ClearEvent(event);
}

} // namespace tv
