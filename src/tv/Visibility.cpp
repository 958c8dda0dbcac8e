#include "tv/Program.h"

#include <algorithm>

// Which cells of a view show on screen: the one computation behind both drawing (WriteBuf) and
// placing the cursor, so the two can never disagree about what covers a view.

namespace tv {

void TView::CoverRow(TPoint start, int w, std::uint8_t* cover) const {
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
    // Walk up the owners; at each level the row must lie inside the view, and the views in
    // front of it hide (or shade) the columns they cover.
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
        const int oy = g.y - base.y;
        for (const TView* s : owner->views_) {
            if (s == cur)
                break;
            if (!(s->State & sfVisible))
                continue;
            const TRect r = s->GetBounds();
            if (oy >= r.a.y && oy < r.b.y)
                mark(base.x + r.a.x, base.x + r.b.x, cellHidden);
            if (!(s->State & sfShadow))
                continue;
            if (oy > r.a.y && oy <= r.b.y)
                mark(base.x + r.b.x, base.x + r.b.x + 2, cellShadowed);
            if (oy == r.b.y)
                mark(base.x + r.a.x + 2, base.x + r.b.x, cellShadowed);
        }
        cur = owner;
        origin = base;
    }
    if (cur != TProgram::application)
        mark(g.x, g.x + w, cellHidden);
}

bool TView::CellShown(TPoint p) const {
    std::uint8_t cover = 0;
    CoverRow(p, 1, &cover);
    return !(cover & cellHidden);
}

} // namespace tv
