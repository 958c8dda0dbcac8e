#include "tv/Program.h"

#include <algorithm>

// Which cells of a view show on screen: the one computation behind both drawing (WriteBuf) and
// placing the cursor, so the two can never disagree about what covers a view.

namespace tv {

void TView::CoverRow(TPoint start, int w, std::uint8_t* cover) const {
    static_assert(cellHidden == TCoverMap::cellHidden && cellShadowed == TCoverMap::cellShadowed);
    std::fill(cover, cover + w, std::uint8_t{0});
    const TPoint g = MakeGlobal(start);
    // Marks the columns of global x range [from, to) that this row holds.
    auto mark = [&](int from, int to, std::uint8_t what) {
        for (int gx = std::max(from, g.x); gx < std::min(to, g.x + w); ++gx)
            cover[gx - g.x] |= what;
    };
    auto keepOnly = [&](int from, int to) {
        mark(g.x, from, cellHidden);
        mark(to, g.x + w, cellHidden);
    };
    const TScreenBuffer& screen = TProgram::application->screen_;
    if (g.y < 0 || g.y >= screen.size().y) {
        mark(g.x, g.x + w, cellHidden);
        return;
    }
    keepOnly(0, screen.size().x);
    // Walk up the owners; at each level the row must lie inside the view, and the owner's
    // cover map tells which of its columns the views in front hide (or shade).
    const TView* cur = this;
    TPoint origin = g - start; // global position of cur's (0,0)
    for (;;) {
        const int ly = g.y - origin.y;
        if (ly < 0 || ly >= cur->Size.y) {
            mark(g.x, g.x + w, cellHidden);
            return;
        }
        keepOnly(origin.x, origin.x + cur->Size.x);
        const TGroup* owner = cur->Owner;
        if (!owner)
            break;
        const TPoint base = origin - cur->Origin; // the owner's (0,0)
        owner->cover_.MarkRow(*owner, cur, g.y - base.y, g.x - base.x, w, cover);
        cur = owner;
        origin = base;
    }
    if (cur != TProgram::application)
        mark(g.x, g.x + w, cellHidden);
}

bool TView::WhollyHidden() const {
    for (const TView* v = this; v->Owner; v = v->Owner)
        if (v->Owner->cover_.WhollyHidden(*v->Owner, v))
            return true;
    return false;
}

bool TView::CellShown(TPoint p) const {
    std::uint8_t cover = 0;
    CoverRow(p, 1, &cover);
    return !(cover & cellHidden);
}

} // namespace tv
