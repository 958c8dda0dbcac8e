/*
 * Answers which cells of a sub-view are covered or shadowed by painting the visible sub-views into
 * one array of cells in the group's coordinates. Painting gives a view a fresh key, writes key + 1
 * into its cells and counts the cells that key shows in. MarkRow and WhollyHidden rebuild a stale
 * map before reading it, while PutOnTop paints one more view over a valid map and so avoids a
 * rebuild.
 */
#include "tv/CoverMap.h"

#include "tv/Group.h"

#include <algorithm>

namespace tv {

namespace {

// The cells of `r` inside a map of `size`, visited row by row as (index of the first cell,
// count) spans.
template <class Span> void ForEachSpan(TRect r, TPoint size, Span&& span) {
    // Clipping first keeps the spans inside the cell array, so a view partly or wholly outside the
    // group needs no check later.
    r.intersect(TRect(TPoint{}, size));
    if (r.isEmpty())
        return;
    for (int y = r.a.y; y < r.b.y; ++y)
        span(static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
                 static_cast<std::size_t>(r.a.x),
             r.width());
}

} // namespace

// A view keeps its coverKey_ across a rebuild, when that number may belong to another view or lie
// past the end. The key counts only if its byKey_ entry points back to the view.
std::uint32_t TCoverMap::KeyOf(const TView* view) const {
    const std::uint32_t key = view->coverKey_;
    return key < byKey_.size() && byKey_[key] == view ? key : noKey;
}

void TCoverMap::PutOnTop(const TGroup& group, TView* view) {
    if (!valid_ || size_ != group.Size)
        return;
    // Each move to the front takes a new key; once the dead ones outnumber the views, a
    // rebuild numbers them afresh.
    if (byKey_.size() > 2 * group.SubViews().size() + 64) {
        // With 10 sub-views this is reached once more than 84 keys are in use.
        valid_ = false;
        return;
    }
    if (view->State & sfVisible)
        Paint(view);
}

void TCoverMap::Paint(TView* view) {
    const auto key = static_cast<std::uint32_t>(byKey_.size());
    view->coverKey_ = key;
    byKey_.push_back(view);
    shown_.push_back(0);
    const TRect r = view->GetBounds();
    ForEachSpan(r, size_, [&](std::size_t first, int count) {
        for (std::uint32_t* c = &cells_[first]; c != &cells_[first] + count; ++c) {
            // The view painted over loses a cell from its count, which keeps shown_ exact. The
            // mask is needed because the cell may also carry the shadow bit.
            if (const std::uint32_t old = *c & keyMask; old != 0)
                --shown_[old - 1];
            *c = key + 1;
        }
        shown_[key] += count;
    });
    if (!(view->State & sfShadow))
        return;
    const auto shade = [&](std::size_t first, int count) {
        for (std::uint32_t* c = &cells_[first]; c != &cells_[first] + count; ++c)
            *c |= shadowBit;
    };
    // A view at (10,5)-(20,8) shades columns 20..21 of rows 6..8 here, and columns 12..19 of row 8
    // with the next call.
    ForEachSpan(TRect(r.b.x, r.a.y + 1, r.b.x + 2, r.b.y + 1), size_, shade);
    ForEachSpan(TRect(r.a.x + 2, r.b.y, r.b.x, r.b.y + 1), size_, shade);
}

void TCoverMap::Build(const TGroup& group) {
    size_ = group.Size;
    cells_.assign(static_cast<std::size_t>(std::max(0, size_.x)) *
                      static_cast<std::size_t>(std::max(0, size_.y)),
                  0);
    byKey_.clear();
    shown_.clear();
    const std::vector<TView*>& views = group.SubViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->State & sfVisible)
            Paint(*it);
    valid_ = true;
}

void TCoverMap::EnsureBuilt(const TGroup& group) {
    if (!valid_ || size_ != group.Size)
        Build(group);
}

void TCoverMap::MarkRow(const TGroup& group, const TView* view, int y, int x, int w,
                        std::uint8_t* cover) {
    EnsureBuilt(group);
    const std::uint32_t key = KeyOf(view);
    if (key == noKey || y < 0 || y >= size_.y || size_.x <= 0) {
        for (int i = 0; i < w; ++i)
            cover[i] |= cellHidden;
        return;
    }
    const std::uint32_t* row =
        &cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x)];
    for (int i = 0; i < w; ++i) {
        const int cx = x + i;
        if (cx < 0 || cx >= size_.x) {
            cover[i] |= cellHidden;
            continue;
        }
        const std::uint32_t c = row[cx];
        if ((c & keyMask) != key + 1)
            cover[i] |= cellHidden;
        else if (c & shadowBit)
            cover[i] |= cellShadowed;
    }
}

bool TCoverMap::WhollyHidden(const TGroup& group, const TView* view) {
    EnsureBuilt(group);
    const std::uint32_t key = KeyOf(view);
    return key == noKey || shown_[key] == 0;
}

} // namespace tv
