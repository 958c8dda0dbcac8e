#pragma once

#include "tv/Objects.h"

#include <cstdint>
#include <vector>

namespace tv {

class TGroup;
class TView;

// For every cell of a group: which of its visible sub-views shows there, and whether a shadow
// of a view in front of that one falls on it. Finding what covers a row of a sub-view then
// costs the row's width, not the number of views in front of it.
//
// The map is painted back to front: a view's cells take its key and lose the shadow mark, the
// cells of its shadow get the mark. A view coming to the front is painted on top at once; any
// other change (a view leaving, moving, resizing, hiding, going back) makes the map stale, and
// the next question rebuilds it from the group's views.
class TCoverMap {
public:
    static constexpr std::uint8_t cellHidden = 1, cellShadowed = 2;

    void Invalidate() { valid_ = false; }
    // `view`, a sub-view of `group`, has just become its front-most view.
    void PutOnTop(const TGroup& group, TView* view);
    // For the `w` cells from column x of row y (both in the group's coordinates), ORs into
    // `cover` cellHidden where `view` does not show and cellShadowed where a shadow of a view in
    // front of it falls. Cells outside the group are hidden.
    void MarkRow(const TGroup& group, const TView* view, int y, int x, int w, std::uint8_t* cover);
    // True when no cell of `view` shows within the group.
    bool WhollyHidden(const TGroup& group, const TView* view);

private:
    static constexpr std::uint32_t shadowBit = 0x80000000u, keyMask = 0x7FFFFFFFu;
    static constexpr std::uint32_t noKey = keyMask;

    void EnsureBuilt(const TGroup& group);
    void Build(const TGroup& group);
    void Paint(TView* view);
    // The key `view` was last painted with, or noKey when it is not in the map.
    std::uint32_t KeyOf(const TView* view) const;

    TPoint size_;
    std::vector<std::uint32_t> cells_; // key + 1 of the view shown (0: none), and the shadow bit
    std::vector<const TView*> byKey_;  // the view painted with each key
    std::vector<int> shown_;           // cells each key shows in
    bool valid_ = false;
};

} // namespace tv
