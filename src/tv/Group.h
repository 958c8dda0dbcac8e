#pragma once

#include "tv/CoverMap.h"
#include "tv/View.h"

#include <functional>
#include <vector>

namespace tv {

enum class SelectMode { normalSelect, enterSelect, leaveSelect };

// A view made of sub-views. It owns them (see TView), keeps them in front-to-back order (the
// last inserted lies on top), and passes events and drawing on to them.
class TGroup : public TView {
public:
    enum PhaseType { phFocused, phPreProcess, phPostProcess };

    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Takes ownership of `p` (created with new) and puts it in front of all others.
    void Insert(TView* p);
    // Takes ownership of `p` and puts it directly in front of `target`; nullptr puts it at
    // the back.
    void InsertBefore(TView* p, TView* target);
    // Takes `p` out of the group without deleting it; the caller owns it again.
    void Remove(TView* p);
    // Takes `p` out of the group and destroys it (TView::Destroy).
    void Delete(TView* p);

    // Sub-views front to back. Both iterate over a snapshot and skip views that left the group
    // meanwhile, so the action may remove or destroy views.
    void ForEach(const std::function<void(TView*)>& action);
    TView* FirstThat(const std::function<bool(TView*)>& test);
    const std::vector<TView*>& SubViews() const { return views_; }
    TView* First() const; // front-most
    TView* Last() const;  // back-most
    bool Contains(const TView* p) const;
    int IndexOf(const TView* p) const; // 0 = front, -1 when not inside

    void SetCurrent(TView* p, SelectMode mode);
    // Makes the next visible, selectable view current: forwards goes in insertion order (towards
    // the front, wrapping to the back-most), backwards the other way. False when there is none.
    bool FocusNext(bool forwards);
    void SelectNext(bool forwards); // as FocusNext, through Select (ofTopSelect applies)
    // Makes the front-most visible selectable view current.
    void ResetCurrent();
    // The front-most visible, enabled, selectable view, or nullptr.
    TView* FrontSelectable() const;

    // Runs `p` modally: inserts it if it has no owner, makes it current, calls its Execute
    // (whose event loop fetches events through the program, so Idle keeps running) and
    // restores the previous current view. Returns the command that ended it. A view inserted
    // here is removed again but not deleted.
    std::uint16_t ExecView(TView* p);
    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;
    // What a modal loop does with an event nobody took.
    virtual void EventError(TEvent& event);

    void Draw() override;
    void Redraw();
    // Holds back drawing of the group until the matching Unlock, which draws it once.
    void Lock();
    void Unlock();
    bool Locked() const { return lockCount_ > 0; }

    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(std::uint16_t aState, bool enable) override;
    bool Valid(std::uint16_t command) override;
    std::uint16_t GetHelpCtx() const override;
    TView* CurrentSubView() const override { return Current; }

    // Pass data through to the sub-views in insertion order (back to front), each taking
    // its DataSize bytes of the record.
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    TView* Current = nullptr;
    PhaseType Phase = phFocused;
    std::uint16_t EndState = 0;

protected:
    // Deletes every sub-view now (a destructor's work, for derived classes that must do it
    // before their own state goes).
    void FreeSubViews();

private:
    friend class TView;
    void DeliverTo(TView* p, TEvent& event);
    // Delivers to each sub-view (of a snapshot) that has all of `options`, until one takes it.
    void DeliverToEach(TEvent& event, std::uint16_t options);
    // Walks a snapshot of the sub-views, front to back, skipping those taken out meanwhile,
    // until `visit` returns true; returns that view.
    template <class Visit> TView* FirstHeldThat(Visit&& visit);
    void MoveToIndex(TView* p, int index);
    void RedrawBehind(const TRect& area);

    std::vector<TView*> views_;  // front to back
    mutable TCoverMap cover_;    // which sub-view shows in each cell, built when asked
    std::uint32_t removals_ = 0; // counts Remove calls, so a walk knows its snapshot is stale
    int lockCount_ = 0;
    bool drawPending_ = false;
};

} // namespace tv
