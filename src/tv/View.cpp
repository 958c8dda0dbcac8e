/*
 * Implements the behaviour that views share: placing themselves in an owner, drawing through it to
 * the screen, changing state and passing events. Coordinates are local to a view, and walks up the
 * Owner chain turn them into screen positions, clip rectangles and colours. Drawing goes from
 * DrawView to Draw to WriteBuf, which drops cells that other views hide; a locked group on the way
 * postpones it. Changes of bounds, visibility or shadow invalidate the owner's cover_ before
 * anything is redrawn. Message delivers an event at once, while PutEvent hands it up the chain.
 */
#include "tv/View.h"

#include "tv/DeliveryScope.h"
#include "tv/Group.h"
#include "tv/Program.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tv {

namespace {

// Writes one cell, keeping wide characters whole: a wide character whose half is overwritten
// becomes a blank.
void PutCell(TScreenBuffer& screen, TPoint g, const TScreenCell& cell) {
    TScreenCell& dst = screen.at(g.x, g.y);
    // Writing over the right half alone orphans the left one. With a wide character in columns 4
    // and 5, an ordinary character put in column 5 turns column 4 into a blank of its own colour.
    // A continuation cell is exempt, since its left half has just been written.
    if (dst.width == 0 && cell.width != 0 && g.x > 0) {
        TScreenCell& left = screen.at(g.x - 1, g.y);
        if (left.width == 2)
            left = TScreenCell{U' ', 0, left.attr, 1};
    }
    if (dst.width == 2 && cell.width != 2 && g.x + 1 < screen.size().x) {
        TScreenCell& right = screen.at(g.x + 1, g.y);
        if (right.width == 0)
            right = TScreenCell{U' ', 0, right.attr, 1};
    }
    dst = cell;
}

TScreenCell Blank(const TScreenCell& c) {
    return TScreenCell{U' ', 0, c.attr, 1};
}

} // namespace

// --- construction

TView::TView(const TRect& bounds) {
    SetBounds(bounds);
}

TView::~TView() {
    // By now the derived parts are gone, so virtual calls made from here reach TView's versions.
    // The draw queue, the owner and the delivery scope must each drop their pointer to this view
    // before its memory goes.
    if (drawQueued_ && TProgram::application)
        TProgram::application->ForgetDraw(this);
    if (Owner)
        Owner->Remove(this);
    TDeliveryScope::Forget(this);
}

// --- geometry

TRect TView::GetBounds() const {
    return TRect(Origin, Origin + Size);
}

TRect TView::GetExtent() const {
    return TRect(0, 0, Size.x, Size.y);
}

TRect TView::GetClipRect() const {
    // The intersection is done in the owner's coordinates and only then moved into the view's own.
    // A 20x3 view at (5,2) whose owner clips to (0,0)-(15,10) gets (0,0)-(10,3).
    TRect clip = GetBounds();
    if (Owner)
        clip.intersect(Owner->GetClipRect());
    clip.move(-Origin.x, -Origin.y);
    return clip;
}

void TView::SetBounds(const TRect& bounds) {
    Origin = bounds.a;
    // Only stores the place and draws nothing; ChangeBounds adds the redraw.
    Size = bounds.b - bounds.a;
    if (Owner)
        Owner->cover_.Invalidate();
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    if (!Owner)
        return;
    // The owner must already have its new size here, since the old size is worked out as newSize -
    // d.
    const TPoint s = Owner->Size;
    // gfGrowRel scales a coordinate with the owner's size; otherwise it moves by the change.
    auto grow = [this](int& i, int newSize, int d) {
        // The added half of the old size rounds to the nearest cell. When the owner goes from 80
        // to 120, an edge at 20 becomes (20 * 120 + 40) / 80 = 30, while without gfGrowRel it
        // would move to 60. An old size of 0 cannot be scaled from, so the edge then moves by the
        // change.
        if ((GrowMode & gfGrowRel) && newSize - d != 0)
            i = (i * newSize + ((newSize - d) >> 1)) / (newSize - d);
        else
            i += d;
    };
    if (GrowMode & gfGrowLoX)
        grow(bounds.a.x, s.x, delta.x);
    if (GrowMode & gfGrowHiX)
        grow(bounds.b.x, s.x, delta.x);
    if (GrowMode & gfGrowLoY)
        grow(bounds.a.y, s.y, delta.y);
    if (GrowMode & gfGrowHiY)
        grow(bounds.b.y, s.y, delta.y);
    TPoint min, max;
    SizeLimits(min, max);
    // The top-left corner stays and the far edges give way. The inner std::max keeps the clamp's
    // bounds in order when the owner is smaller than the view's minimum.
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    max = Owner ? Owner->Size : TPoint{0x7FFF, 0x7FFF};
}

void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
    if (bounds == GetBounds())
        return;
    if (!Owner) {
        ChangeBounds(bounds);
        return;
    }
    // The owner draws once afterwards, covering both the old and the new place.
    TGroup* owner = Owner;
    owner->Lock();
    ChangeBounds(bounds);
    // Set here so that the redraw does not depend on what an override of ChangeBounds draws;
    // DrawView also leaves the flag alone when the view is not exposed.
    owner->drawPending_ = true;
    owner->Unlock();
}

void TView::MoveTo(int x, int y) {
    Locate(TRect(TPoint{x, y}, TPoint{x, y} + Size));
}

void TView::GrowTo(int x, int y) {
    // The arguments are the new width and height, not a corner.
    Locate(TRect(Origin, Origin + TPoint{x, y}));
}

TPoint TView::MakeGlobal(TPoint source) const {
    for (const TView* v = this; v; v = v->Owner)
        source += v->Origin;
    return source;
}

TPoint TView::MakeLocal(TPoint source) const {
    for (const TView* v = this; v; v = v->Owner)
        source -= v->Origin;
    return source;
}

bool TView::MouseInView(TPoint mouse) const {
    return GetExtent().contains(MakeLocal(mouse));
}

bool TView::ContainsMouse(const TEvent& event) const {
    return (State & sfVisible) && MouseInView(event.mouse.where);
}

// --- drawing

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', MapColor(1), Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
}

bool TView::Exposed() const {
    // The chain must be visible throughout and end at the running program, so a view in a group
    // not yet inserted is not exposed. A true result also proves that TProgram::application is
    // set, which DrawLater and WriteBuf rely on.
    for (const TView* v = this; v; v = v->Owner) {
        if (!(v->State & sfVisible))
            return false;
        if (!v->Owner)
            return v == TProgram::application;
    }
    return false;
}

void TView::DrawView() {
    if (!Exposed())
        return;
    // The nearest locked group takes note of the wanted redraw, and this view draws nothing now.
    for (TGroup* g = Owner; g; g = g->Owner)
        if (g->Locked()) {
            g->drawPending_ = true;
            return;
        }
    if (!WhollyHidden())
        Draw();
    // The shadow lies two columns right and one row down, so it can show even when the view itself
    // is wholly hidden. For a view at (10,5)-(30,15) the area is (12,6)-(32,16).
    if ((State & sfShadow) && Owner) {
        const TRect r = GetBounds();
        Owner->RedrawBehind(TRect(r.a.x + 2, r.a.y + 1, r.b.x + 2, r.b.y + 1));
    }
}

void TView::DrawLater() {
    // The flag keeps the view from being queued twice and tells the destructor whether there is an
    // entry to remove.
    if (drawQueued_ || !Exposed())
        return;
    drawQueued_ = true;
    TProgram::application->QueueDraw(this);
}

void TView::WriteBuf(int x, int y, int w, int h, const TScreenCell* cells) {
    if (!Exposed() || w <= 0 || h <= 0)
        return;
    // A write under a lock is dropped and leaves no drawPending_ behind; it is DrawView that
    // records that a redraw is wanted.
    for (const TGroup* g = Owner; g; g = g->Owner)
        if (g->Locked())
            return;
    TScreenBuffer& screen = TProgram::application->screen_;
    // Rows up to maxViewWidth use the stack, so only longer ones cost an allocation.
    std::array<std::uint8_t, maxViewWidth> shortCover;
    std::vector<std::uint8_t> longCover;
    std::uint8_t* cover = shortCover.data();
    if (w > maxViewWidth) {
        longCover.resize(static_cast<std::size_t>(w));
        cover = longCover.data();
    }
    for (int r = 0; r < h; ++r) {
        const TPoint start{x, y + r};
        // PutCell does not check its coordinates, so cells outside the screen have to come back
        // from here marked as hidden.
        CoverRow(start, w, cover);
        const TPoint g = MakeGlobal(start);
        bool wroteWide = false;
        for (int c = 0; c < w; ++c) {
            if (cover[c] & cellHidden) {
                wroteWide = false;
                continue;
            }
            TScreenCell cell = cells[r * w + c];
            // A wide character survives only if its right half is part of this write and visible
            // too; in the last column it becomes a blank. Likewise a continuation cell is blanked
            // when its left half was hidden or lies outside the write.
            if (cell.width == 2) {
                if (c + 1 >= w || (cover[c + 1] & cellHidden))
                    cell = Blank(cell);
            } else if (cell.width == 0 && !wroteWide) {
                cell = Blank(cell);
            }
            wroteWide = cell.width == 2;
            // Only the attribute is replaced. It then no longer matches styledAttr, so the cell's
            // own style and colours stop applying in the shadow.
            if (cover[c] & cellShadowed)
                cell.attr = shadowAttr;
            PutCell(screen, TPoint{g.x + c, g.y}, cell);
        }
    }
    TProgram::application->MarkScreenChanged();
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    // The buffer is one run of cells taken w at a time, so only a block of at most maxViewWidth
    // cells is written.
    if (w * h <= maxViewWidth)
        WriteBuf(x, y, w, h, buffer.Data(w * h));
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    // Every row gets the same cells, which is how Draw fills a whole view from a one-row buffer.
    for (int r = 0; r < h; ++r)
        WriteBuf(x, y + r, std::min(w, maxViewWidth), 1, buffer.Data(w));
}

void TView::WriteChar(int x, int y, char32_t c, TColorAttr attr, int count) {
    TDrawBuffer b;
    b.MoveChar(0, c, attr, count);
    WriteBuf(x, y, std::min(count, maxViewWidth), 1, b.Data(count));
}

void TView::WriteStr(int x, int y, std::string_view text, TColorAttr attr) {
    TDrawBuffer b;
    const int n = b.MoveStr(0, text, attr);
    WriteBuf(x, y, n, 1, b.Data(n));
}

const TPalette& TView::GetPalette() const {
    // An empty palette makes MapColor pass the index on to the owner unchanged.
    static const TPalette none;
    return none;
}

TColorAttr TView::MapColor(std::uint8_t index) const {
    if (index == 0)
        return errorAttr;
    std::uint8_t c = index;
    // Each palette on the way up translates the index for the next one, and the last result is the
    // attribute. If a view's palette turns 1 into 6, the next non-empty palette above is asked for
    // its entry 6. A zero entry ends the walk with errorAttr.
    for (const TView* v = this; v; v = v->Owner) {
        const TPalette& p = v->GetPalette();
        if (p.Empty())
            continue;
        c = p[c];
        if (c == 0)
            return errorAttr;
    }
    return c;
}

std::uint16_t TView::GetColor(std::uint16_t indices) const {
    const auto low = static_cast<std::uint8_t>(indices & 0xFF);
    const auto high = static_cast<std::uint8_t>(indices >> 8);
    // Two colours are packed into one value: 0x0301 puts the colour of index 1 in the low byte and
    // that of index 3 in the high byte. A zero high index leaves the high byte 0.
    std::uint16_t result = MapColor(low);
    if (high)
        result = static_cast<std::uint16_t>(result | (MapColor(high) << 8));
    return result;
}

// --- cursor

void TView::SetCursor(int x, int y) {
    Cursor = {x, y};
}
void TView::ShowCursor() {
    SetState(sfCursorVis, true);
}
void TView::HideCursor() {
    SetState(sfCursorVis, false);
}
void TView::NormalCursor() {
    SetState(sfCursorIns, false);
}
void TView::BlockCursor() {
    SetState(sfCursorIns, true);
}

// --- state

void TView::SetState(std::uint16_t aState, bool enable) {
    if (enable)
        State |= aState;
    else
        State &= static_cast<std::uint16_t>(~aState);
    if (!Owner)
        return;
    // Must come before the redraws below, which depend on which cells are covered.
    if (aState & (sfVisible | sfShadow))
        Owner->cover_.Invalidate();
    // This compares the whole mask, so the side effects need one flag per call; a combination only
    // sets or clears the bits.
    switch (aState) {
    case sfVisible:
        if (enable)
            DrawView();
        else
            Owner->DrawView();
        if (Options & ofSelectable)
            Owner->ResetCurrent();
        break;
    case sfShadow:
        Owner->DrawView();
        break;
    case sfFocused:
        Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    default:
        break;
    }
}

bool TView::GetState(std::uint16_t aState) const {
    std::uint16_t s = State;
    // Exposure is worked out on demand and overrides whatever the stored bit says. The answer is
    // true only if all the requested bits are set.
    if (aState & sfExposed)
        s = static_cast<std::uint16_t>(Exposed() ? (s | sfExposed) : (s & ~sfExposed));
    return (s & aState) == aState;
}

void TView::Show() {
    if (!(State & sfVisible))
        SetState(sfVisible, true);
}

void TView::Hide() {
    if (State & sfVisible)
        SetState(sfVisible, false);
}

void TView::Select() {
    if (!(Options & ofSelectable))
        return;
    if (Options & ofTopSelect)
        MakeFirst();
    if (Owner)
        Owner->SetCurrent(this, SelectMode::normalSelect);
}

void TView::MakeFirst() {
    if (Owner)
        PutInFrontOf(Owner->First());
}

void TView::PutInFrontOf(TView* target) {
    if (!Owner || target == this || (target && target->Owner != Owner))
        return;
    const int from = Owner->IndexOf(this);
    // Index 0 is the front, and a null target means the back. Among A B C D, putting A in front of
    // D gives 3, then 2 once A is taken out, which yields B C A D.
    int to = target ? Owner->IndexOf(target) : static_cast<int>(Owner->views_.size());
    if (to > from)
        --to; // the index target has once this view is out of the way
    if (to == from)
        return;
    Owner->MoveToIndex(this, to);
    // Moving forward uncovers only this view's own cells, but moving back reveals others, so the
    // owner has to draw.
    if (to < from)
        DrawView();
    else
        Owner->DrawView();
}

TView* TView::TopView() const {
    for (const TView* v = this; v; v = v->Owner)
        if (v->State & sfModal)
            return const_cast<TView*>(v);
    return nullptr;
}

TView* TView::NextView() const {
    if (!Owner)
        return nullptr;
    const int i = Owner->IndexOf(this);
    return i + 1 < static_cast<int>(Owner->views_.size())
               ? Owner->views_[static_cast<std::size_t>(i + 1)]
               : nullptr;
}

TView* TView::PrevView() const {
    if (!Owner)
        return nullptr;
    const int i = Owner->IndexOf(this);
    return i > 0 ? Owner->views_[static_cast<std::size_t>(i - 1)] : nullptr;
}

std::uint16_t TView::GetHelpCtx() const {
    return (State & sfDragging) ? hcDragging : HelpCtx;
}

bool TView::Valid(std::uint16_t) {
    return true;
}

// --- events

void TView::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown && (Options & ofSelectable) &&
        !(State & (sfSelected | sfDisabled))) {
        // A click on an unselected view only selects it unless ofFirstClick is set. An override
        // that calls this first then finds the event cleared and does nothing more.
        Select();
        if (!(Options & ofFirstClick))
            ClearEvent(event);
    }
}

void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    // Message returns this pointer to tell its caller who took the event.
    event.handledBy = this;
}

void TView::GetEvent(TEvent& event) {
    if (Owner)
        Owner->GetEvent(event);
    else if (TProgram::application && TProgram::application != this)
        TProgram::application->GetEvent(event);
    else
        event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (Owner)
        Owner->PutEvent(event);
    else if (TProgram::application && TProgram::application != this)
        TProgram::application->PutEvent(event);
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    // Waits for an event in the mask or a button release and discards the others. False means that
    // the button was released, which ends a drag loop.
    do {
        GetEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

void TView::KeyEvent(TEvent& event) {
    do {
        GetEvent(event);
    } while (event.what != evKeyDown);
}

// --- modal execution and data

std::uint16_t TView::Execute() {
    return cmCancel;
}

void TView::EndModal(std::uint16_t command) {
    // The nearest modal view at or above this one gets the command. If that is this view, nothing
    // happens here, which keeps the call from recursing.
    if (TView* top = TopView(); top && top != this)
        top->EndModal(command);
}

std::size_t TView::DataSize() {
    return 0;
}
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

// --- messages

TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
    if (!receiver)
        return nullptr;
    TEvent event;
    event.what = what;
    event.message = {command, infoPtr};
    // The scope is open while the event is delivered, and a view destroyed meanwhile reports
    // itself through TDeliveryScope::Forget.
    TDeliveryScope scope;
    receiver->HandleEvent(event);
    return event.what == evNothing ? event.handledBy : nullptr;
}

} // namespace tv
