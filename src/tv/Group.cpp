/*
 * Keeps a list of sub-views, front-most first, and passes focus, modal loops, drawing, events,
 * state changes and dialog data through it. InsertBefore, Remove and MoveToIndex change the list
 * and bring cover_ up to date, which Draw and RedrawBehind consult to skip views that are wholly
 * hidden. Broadcasts, ForEach and FirstThat all run through FirstHeldThat, which walks a copy so
 * that handlers may change the list. Focus changes meet in SetCurrent, and repaints asked for
 * under a Lock wait in drawPending_ until the last Unlock.
 */
#include "tv/Group.h"

#include "tv/DeliveryScope.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tv {
namespace {

// The sub-views as they were when a walk over them began: a view may close itself, or open
// another, while it handles an event. Most groups hold a handful of views, so the copy stays
// on the stack; it is made for every broadcast.
class TViewSnapshot {
public:
    // Up to 32 views are copied into inline_, whose remaining slots stay uninitialised; with 33 or
    // more the whole list goes to heap_ instead.
    explicit TViewSnapshot(const std::vector<TView*>& views) : size_(views.size()) {
        if (size_ > inline_.size())
            heap_.assign(views.begin(), views.end());
        else
            std::copy(views.begin(), views.end(), inline_.begin());
    }
    // Repeats the constructor's size test, so both must change together.
    TView* const* begin() const { return size_ > inline_.size() ? heap_.data() : inline_.data(); }
    TView* const* end() const { return begin() + size_; }

private:
    std::array<TView*, 32> inline_;
    std::vector<TView*> heap_;
    std::size_t size_;
};

} // namespace

// The full event mask matters because DeliverTo drops whatever a view's mask lacks, and a group
// must receive events its sub-views may want.
TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    EventMask = 0xFFFF;
}

TGroup::~TGroup() {
    FreeSubViews();
}

// The list is emptied and each Owner cleared before the deletes, so a destructor that runs here
// finds no half-deleted siblings and no way back into this group. A second call finds an empty
// list and does nothing.
void TGroup::FreeSubViews() {
    Current = nullptr;
    cover_.Invalidate();
    std::vector<TView*> views;
    views.swap(views_);
    for (TView* v : views) {
        v->Owner = nullptr;
        delete v;
    }
}

// --- membership

void TGroup::Insert(TView* p) {
    InsertBefore(p, First());
}

void TGroup::InsertBefore(TView* p, TView* target) {
    if (!p || p == this)
        return;
    // A view has one owner at a time, so inserting one that already sits in a group, even this
    // one, moves it.
    if (p->Owner)
        p->Owner->Remove(p);
    // In a group 80 wide, a view 30 wide lands at x = 25 and one 31 wide at 24, as the division
    // drops the half.
    if (p->Options & ofCenterX)
        p->Origin.x = (Size.x - p->Size.x) / 2;
    if (p->Options & ofCenterY)
        p->Origin.y = (Size.y - p->Size.y) / 2;
    // Looked up after the Remove above, which may have shifted positions in this same list. A
    // target that is not a member counts as nullptr.
    int index = target ? IndexOf(target) : -1;
    if (index < 0)
        index = static_cast<int>(views_.size());
    views_.insert(views_.begin() + index, p);
    p->Owner = this;
    // Opening a window in front paints only it; a view put further back changes what shows
    // of the views behind it.
    if (index == 0)
        cover_.PutOnTop(*this, p);
    else
        cover_.Invalidate();
    // SetState forwards sfActive only to the views present at that moment, so a later arrival has
    // to catch up here.
    if (State & sfActive)
        p->SetState(sfActive, true);
    if (p->State & sfVisible) {
        // Drawn at the next flush: of windows opened in one burst only the front one shows.
        p->DrawLater();
        if (p->Options & ofSelectable)
            ResetCurrent();
    }
}

void TGroup::Remove(TView* p) {
    const int index = IndexOf(p);
    if (index < 0)
        return;
    // The view gives up focus and selection while it is still in the list and still has its Owner.
    if (Current == p) {
        if (State & sfFocused)
            p->SetState(sfFocused, false);
        p->SetState(sfSelected, false);
        Current = nullptr;
    }
    views_.erase(views_.begin() + index);
    // Tells walks in progress to check membership from here on.
    ++removals_;
    cover_.Invalidate();
    p->Owner = nullptr;
    if (p->State & sfVisible) {
        const TRect r = p->GetBounds();
        RedrawBehind(TRect(r.a.x, r.a.y, r.b.x + 2, r.b.y + 1));
    }
    // Removing a view that was not current leaves the focus where it is.
    if (!Current)
        ResetCurrent();
}

void TGroup::Delete(TView* p) {
    if (p && p->Owner == this)
        TView::Destroy(p);
}

// The visitor may remove and even delete views, so a pointer from the snapshot is dereferenced
// only after the membership test. Contains compares addresses and never looks into the view. The
// counter spares that linear search for every view as long as nothing was removed. Views inserted
// during the walk are not visited.
template <class Visit> TView* TGroup::FirstHeldThat(Visit&& visit) {
    const TViewSnapshot snapshot(views_);
    const std::uint32_t removals = removals_;
    for (TView* v : snapshot)
        // Without a removal since the snapshot every view of it is still here.
        if ((removals_ == removals || Contains(v)) && visit(v))
            return v;
    return nullptr;
}

void TGroup::ForEach(const std::function<void(TView*)>& action) {
    FirstHeldThat([&](TView* v) {
        action(v);
        return false;
    });
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) {
    return FirstHeldThat(test);
}

TView* TGroup::First() const {
    return views_.empty() ? nullptr : views_.front();
}

TView* TGroup::Last() const {
    return views_.empty() ? nullptr : views_.back();
}

bool TGroup::Contains(const TView* p) const {
    return std::find(views_.begin(), views_.end(), p) != views_.end();
}

int TGroup::IndexOf(const TView* p) const {
    const auto it = std::find(views_.begin(), views_.end(), p);
    return it == views_.end() ? -1 : static_cast<int>(it - views_.begin());
}

// The index counts positions in the list without `p`: with four views, index 9 is clamped to 3,
// the back. Membership does not change, so removals_ stays as it is.
void TGroup::MoveToIndex(TView* p, int index) {
    const int from = IndexOf(p);
    if (from < 0)
        return;
    views_.erase(views_.begin() + from);
    index = std::clamp(index, 0, static_cast<int>(views_.size()));
    views_.insert(views_.begin() + index, p);
    if (index == 0)
        cover_.PutOnTop(*this, p);
    else
        cover_.Invalidate();
}

// --- focus

void TGroup::SetCurrent(TView* p, SelectMode mode) {
    if (Current == p)
        return;
    // The lock joins the repaints of the old and the new view into one.
    Lock();
    TView* old = Current;
    // enterSelect (a modal view taking over) leaves the old view selected; leaveSelect (the
    // modal view going) does not select anew what was never deselected.
    if (old && (State & sfFocused))
        old->SetState(sfFocused, false);
    if (old && mode != SelectMode::enterSelect)
        old->SetState(sfSelected, false);
    // Changed after the old view lost the focus and before the new one gets it, so the two never
    // hold it together.
    Current = p;
    if (p && mode != SelectMode::leaveSelect)
        p->SetState(sfSelected, true);
    // In a group without focus the view is only selected; SetState hands it the focus when the
    // group gains it.
    if (p && (State & sfFocused))
        p->SetState(sfFocused, true);
    Unlock();
}

TView* TGroup::FrontSelectable() const {
    for (TView* v : views_)
        if ((v->State & sfVisible) && (v->Options & ofSelectable) && !(v->State & sfDisabled))
            return v;
    return nullptr;
}

void TGroup::ResetCurrent() {
    SetCurrent(FrontSelectable(), SelectMode::normalSelect);
}

bool TGroup::FocusNext(bool forwards) {
    TView* next = nullptr;
    const int n = static_cast<int>(views_.size());
    // With no current view the start lies just outside the list: with three views, forwards starts
    // at 3 and tries index 2, the back-most, while backwards starts at -1 and tries index 0.
    const int start = Current ? IndexOf(Current) : (forwards ? n : -1);
    // Forwards from index 0 of three gives -1 % 3 = -1, and adding n makes it 2. The n-th step
    // comes back to the current view itself, which the test after the loop treats as no move.
    for (int step = 1; step <= n; ++step) {
        // Insertion order runs from the back of the list to its front.
        const int i = ((forwards ? start - step : start + step) % n + n) % n;
        TView* v = views_[static_cast<std::size_t>(i)];
        if ((v->State & sfVisible) && (v->Options & ofSelectable) && !(v->State & sfDisabled)) {
            next = v;
            break;
        }
    }
    if (!next || next == Current)
        return false;
    SetCurrent(next, SelectMode::normalSelect);
    return true;
}

void TGroup::SelectNext(bool forwards) {
    TView* saved = Current;
    if (FocusNext(forwards) && Current != saved && (Current->Options & ofTopSelect))
        Current->MakeFirst();
}

// --- modal execution

std::uint16_t TGroup::ExecView(TView* p) {
    if (!p)
        return cmCancel;
    TGroup* const savedOwner = p->Owner;
    // Read before Insert, which can already make `p` current through ResetCurrent.
    TView* const savedCurrent = Current;
    if (!savedOwner)
        Insert(p);
    else if (savedOwner != this)
        return cmCancel;
    SetCurrent(p, SelectMode::enterSelect);
    // Must be set before Execute, since EndModal stores the command only in a group that has
    // sfModal. `p` must not be deleted while it runs, as its state is changed again afterwards.
    p->SetState(sfModal, true);
    const std::uint16_t result = p->Execute();
    p->SetState(sfModal, false);
    // A handler may already have taken `p` out, so its owner is checked again.
    if (!savedOwner && p->Owner == this)
        Remove(p);
    if (savedCurrent && Contains(savedCurrent))
        SetCurrent(savedCurrent, SelectMode::leaveSelect);
    // A window put in front while the modal view ran was kept from the focus until now.
    if (TView* front = FrontSelectable();
        front && front != Current && (front->Options & ofTopSelect))
        front->Select();
    return result;
}

// The inner loop runs until EndModal stores a nonzero command. If Valid refuses that command,
// EndState is cleared and the loop goes on, so a view can veto closing.
std::uint16_t TGroup::Execute() {
    do {
        EndState = 0;
        do {
            TEvent event;
            GetEvent(event);
            HandleEvent(event);
            if (event.what != evNothing)
                EventError(event);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

void TGroup::EndModal(std::uint16_t command) {
    if (State & sfModal)
        EndState = command;
    else
        TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
    if (Owner)
        Owner->EventError(event);
}

// --- drawing

void TGroup::Draw() {
    // Back to front, so that views in front paint over those behind.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (((*it)->State & sfVisible) && !cover_.WhollyHidden(*this, *it))
            (*it)->Draw();
}

void TGroup::Redraw() {
    DrawView();
}

void TGroup::RedrawBehind(const TRect& area) {
    if (!Exposed())
        return;
    // While this group or one that contains it is locked, only a flag is set on the locked group;
    // its last Unlock then redraws that group whole instead of just the area.
    if (Locked()) {
        drawPending_ = true;
        return;
    }
    for (TGroup* g = Owner; g; g = g->Owner)
        if (g->Locked()) {
            g->drawPending_ = true;
            return;
        }
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        TRect r = (*it)->GetBounds();
        r.intersect(area);
        if (((*it)->State & sfVisible) && !r.isEmpty() && !cover_.WhollyHidden(*this, *it))
            (*it)->Draw();
    }
}

void TGroup::Lock() {
    ++lockCount_;
}

void TGroup::Unlock() {
    // Locks nest: after two Locks the first Unlock only lowers the count. An Unlock without a Lock
    // is ignored.
    if (lockCount_ == 0 || --lockCount_ > 0)
        return;
    if (drawPending_) {
        drawPending_ = false;
        DrawLater();
    }
}

// --- events

void TGroup::DeliverTo(TView* p, TEvent& event) {
    if (!p || event.what == evNothing)
        return;
    // A disabled view misses mouse and focused events but still receives broadcasts.
    if ((p->State & sfDisabled) && (event.what & (positionalEvents | focusedEvents)))
        return;
    if (!(event.what & p->EventMask))
        return;
    p->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evNothing)
        return;
    TDeliveryScope scope;
    if (event.what & focusedEvents) {
        // A focused event passes the ofPreProcess views, then the current view, then the
        // ofPostProcess views. DeliverTo ignores a cleared event, so whoever takes it ends the
        // later phases too.
        Phase = phPreProcess;
        DeliverToEach(event, ofPreProcess);
        Phase = phFocused;
        if (Current)
            DeliverTo(Current, event);
        Phase = phPostProcess;
        DeliverToEach(event, ofPostProcess);
        Phase = phFocused;
    } else if (event.what & positionalEvents) {
        // Only the front-most view under the mouse gets the event, even if it is disabled or masks
        // it out. The break also ends the walk before a list changed by the handler could upset
        // the iterator.
        for (TView* v : views_)
            if (v->ContainsMouse(event)) {
                DeliverTo(v, event);
                break;
            }
    } else {
        // Broadcasts and other messages go to every sub-view until one takes it.
        DeliverToEach(event, 0);
    }
}

void TGroup::DeliverToEach(TEvent& event, std::uint16_t options) {
    FirstHeldThat([&](TView* v) {
        // With options 0 this holds for every view.
        if ((v->Options & options) == options)
            DeliverTo(v, event);
        return event.what == evNothing;
    });
}

// --- geometry and state

void TGroup::ChangeBounds(const TRect& bounds) {
    // Taken before SetBounds changes Size. Growing from 40x10 to 50x12 gives (10, 2), while a pure
    // move gives zero and leaves the sub-views' bounds alone.
    const TPoint delta = (bounds.b - bounds.a) - Size;
    SetBounds(bounds);
    if (delta == TPoint{}) {
        DrawView();
        return;
    }
    Lock();
    ForEach([delta](TView* v) {
        TRect r;
        v->CalcBounds(r, delta);
        v->ChangeBounds(r);
    });
    // Makes Unlock redraw the group even if no sub-view asked for it.
    drawPending_ = true;
    Unlock();
}

void TGroup::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        Lock();
        ForEach([aState, enable](TView* v) { v->SetState(aState, enable); });
        Unlock();
    }
    if ((aState & sfFocused) && Current)
        Current->SetState(sfFocused, enable);
}

bool TGroup::Valid(std::uint16_t command) {
    // Giving up the focus concerns the current view alone; any other command is put to the
    // sub-views until one refuses.
    if (command == cmReleasedFocus)
        return !Current || Current->Valid(command);
    return FirstThat([command](TView* v) { return !v->Valid(command); }) == nullptr;
}

std::uint16_t TGroup::GetHelpCtx() const {
    if (State & sfDragging)
        return hcDragging;
    std::uint16_t h = Current ? Current->GetHelpCtx() : hcNoContext;
    if (h == hcNoContext)
        h = TView::GetHelpCtx();
    return h;
}

// --- data: in insertion order, back to front

std::size_t TGroup::DataSize() {
    std::size_t total = 0;
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        total += (*it)->DataSize();
    return total;
}

// `rec` needs room for DataSize() bytes. If the back-most view takes 256 bytes, the next one
// writes at offset 256, so the order of insertion fixes the record's layout.
void TGroup::GetData(void* rec) {
    auto* out = static_cast<char*>(rec);
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        (*it)->GetData(out);
        out += (*it)->DataSize();
    }
}

void TGroup::SetData(const void* rec) {
    const auto* in = static_cast<const char*>(rec);
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        (*it)->SetData(in);
        in += (*it)->DataSize();
    }
}

} // namespace tv
