#include "tv/LayoutMemory.h"

#include "tv/Group.h"

#include <algorithm>

namespace tv {

void TLayoutMemory::Record(TView& view, int depth, std::vector<Entry>& out) {
    out.push_back(Entry{&view, view.GetBounds(), depth});
    if (auto* group = dynamic_cast<TGroup*>(&view))
        for (TView* sub : group->SubViews())
            Record(*sub, depth + 1, out);
}

bool TLayoutMemory::SameViews(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Entry& x, const Entry& y) {
        return x.view == y.view && x.depth == y.depth;
    });
}

void TLayoutMemory::Settle(const std::vector<Entry>& before) {
    // A group passes a change on only when its own size changed, so a view restored to the
    // bounds it now keeps was never told; one whose bounds differ from those it last saw is
    // told now (groups only redraw on such a call, so views without sub-views suffice).
    for (const Entry& e : before) {
        if (dynamic_cast<TGroup*>(e.view) == nullptr && e.view->GetBounds() != e.bounds)
            e.view->ChangeBounds(e.view->GetBounds());
    }
}

void TLayoutMemory::Resize(TGroup& root, TPoint size) {
    std::vector<Entry> now;
    Record(root, 0, now);
    // The views are exactly as the last resize left them (the same views, none moved since), so
    // the reference still describes them and every pointer in it is alive.
    const bool restore = !result_.empty() && now == result_;
    if (restore) {
        for (const Entry& e : reference_)
            e.view->SetBounds(e.bounds);
    } else {
        reference_ = now;
    }
    root.ChangeBounds(TRect(TPoint{}, size));
    if (restore)
        Settle(now);
    result_.clear();
    Record(root, 0, result_);
    // A view made or dropped while laying out breaks the match with the reference; the next
    // resize then starts from what is on screen.
    if (!SameViews(reference_, result_))
        result_.clear();
}

} // namespace tv
