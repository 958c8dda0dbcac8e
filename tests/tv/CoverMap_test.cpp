#include "support/HeadlessApp.h"

#include "tv/CoverMap.h"
#include "tv/Group.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

using support::HeadlessApp;

constexpr TColorAttr fillAttr = 0x1E;

// A view filled with one character that counts its draws, so every screen cell tells which view
// drew it.
class FillView : public TView {
public:
    FillView(const TRect& bounds, char32_t glyph) : TView(bounds), glyph(glyph) {}
    void Draw() override {
        ++draws;
        TDrawBuffer b;
        b.MoveChar(0, glyph, fillAttr, Size.x);
        WriteLine(0, 0, Size.x, Size.y, b);
    }
    char32_t glyph;
    int draws = 0;
};

bool InShadowOf(const TRect& r, TPoint p) {
    return (p.x >= r.b.x && p.x < r.b.x + 2 && p.y > r.a.y && p.y <= r.b.y) ||
           (p.y == r.b.y && p.x >= r.a.x + 2 && p.x < r.b.x);
}

// What covers cell `p` (group coordinates) of `view`, found by walking the views in front of it
// as drawing did before the map: hidden outside the view or the group, or under a visible view in
// front; shadowed where a shadow of a visible view in front falls.
std::uint8_t WalkCover(const TGroup& group, const TView* view, TPoint p) {
    if (!view->GetBounds().contains(p) || !group.GetExtent().contains(p))
        return TCoverMap::cellHidden;
    std::uint8_t cover = 0;
    for (const TView* s : group.SubViews()) {
        if (s == view)
            break;
        if (!(s->State & sfVisible))
            continue;
        if (s->GetBounds().contains(p))
            cover |= TCoverMap::cellHidden;
        if ((s->State & sfShadow) && InShadowOf(s->GetBounds(), p))
            cover |= TCoverMap::cellShadowed;
    }
    return cover;
}

TRect RandomRect(std::mt19937& random, TPoint area) {
    const int x = static_cast<int>(random() % static_cast<unsigned>(area.x + 10)) - 8;
    const int y = static_cast<int>(random() % static_cast<unsigned>(area.y + 6)) - 4;
    const int w = 1 + static_cast<int>(random() % 30);
    const int h = 1 + static_cast<int>(random() % 10);
    return TRect(x, y, x + w, y + h);
}

// Every row of every visible view, over the group and a little beyond, asked of the map in
// pieces of random width, must match the walk; a shadow mark only counts where the cell shows.
void ExpectMapMatchesWalk(TCoverMap& map, const TGroup& group, std::mt19937& random, int round) {
    for (const TView* v : group.SubViews()) {
        if (!(v->State & sfVisible))
            continue;
        bool anyShown = false;
        for (int y = -2; y < group.Size.y + 2; ++y)
            for (int x = -3; x < group.Size.x + 3;) {
                const int w = 1 + static_cast<int>(random() % 40);
                std::vector<std::uint8_t> cover(static_cast<std::size_t>(w), 0);
                map.MarkRow(group, v, y, x, w, cover.data());
                for (int i = 0; i < w; ++i) {
                    const std::uint8_t want = WalkCover(group, v, TPoint{x + i, y});
                    const std::uint8_t got = cover[static_cast<std::size_t>(i)];
                    const bool hidden = (want & TCoverMap::cellHidden) != 0;
                    ASSERT_EQ((got & TCoverMap::cellHidden) != 0, hidden)
                        << "round " << round << " at " << x + i << "," << y;
                    if (!hidden) {
                        ASSERT_EQ(got, want) << "round " << round << " at " << x + i << "," << y;
                    }
                    anyShown = anyShown || !hidden;
                }
                x += w;
            }
        ASSERT_EQ(map.WhollyHidden(group, v), !anyShown) << "round " << round;
    }
}

// Outside any application nothing draws, so only this test's map is ever built for the group.
TEST(CoverMap, RowsEqualTheWalkOverTheViewsInFrontOnRandomLayouts) {
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        TGroup group(TRect(0, 0, 40 + static_cast<int>(random() % 40),
                           10 + static_cast<int>(random() % 15)));
        TCoverMap map;
        const int count = 1 + static_cast<int>(random() % 12);
        std::vector<TView*> views;
        for (int i = 0; i < count; ++i) {
            auto* v = new FillView(RandomRect(random, group.Size), U'a');
            if (random() % 2 == 0)
                v->State |= sfShadow;
            if (random() % 6 == 0)
                v->State &= static_cast<std::uint16_t>(~sfVisible);
            group.Insert(v);
            views.push_back(v);
        }
        ExpectMapMatchesWalk(map, group, random, round);
        // Views opened in front of the built map, and views brought to the front, are painted
        // over it instead of rebuilding it.
        for (int step = 0; step < 4; ++step) {
            TView* v = nullptr;
            if (random() % 2 == 0) {
                v = new FillView(RandomRect(random, group.Size), U'b');
                if (random() % 2 == 0)
                    v->State |= sfShadow;
                group.Insert(v);
            } else {
                v = views[random() % views.size()];
                v->MakeFirst();
            }
            map.PutOnTop(group, v);
            ExpectMapMatchesWalk(map, group, random, round);
        }
    }
}

// The picture a desktop of fill views must show: in each cell the front-most visible view (the
// background's pattern where that is the background, which hides what was sent behind it), in
// the shadow colour where a shadow of a visible view in front of it falls.
void ExpectScreenShowsFrontViews(HeadlessApp<>& h, const std::string& what) {
    const TRect desk = h.Desk().GetBounds();
    const std::vector<TView*>& order = h.Desk().SubViews(); // front to back
    for (int gy = desk.a.y; gy < desk.b.y; ++gy)
        for (int gx = 0; gx < desk.b.x; ++gx) {
            const TPoint p{gx - desk.a.x, gy - desk.a.y};
            const FillView* owner = nullptr;
            bool shadowed = false;
            for (const TView* s : order) {
                if (!(s->State & sfVisible))
                    continue;
                if (s->GetBounds().contains(p)) {
                    owner = dynamic_cast<const FillView*>(s);
                    break;
                }
                shadowed = shadowed || ((s->State & sfShadow) && InShadowOf(s->GetBounds(), p));
            }
            const TScreenCell& cell = h.app->Screen().at(gx, gy);
            ASSERT_EQ(cell.ch, owner ? owner->glyph : U'░') << what << " at " << gx << "," << gy;
            if (shadowed) {
                ASSERT_EQ(cell.attr, shadowAttr) << what << " at " << gx << "," << gy;
            } else if (owner) {
                ASSERT_EQ(cell.attr, fillAttr) << what << " at " << gx << "," << gy;
            }
        }
}

// Random changes to the windows of a desktop, each followed only by the drawing the change does
// itself: the screen must show the front views every time, so no change leaves the map stale and
// no view skipped while covered stays undrawn once it shows.
TEST(CoverMap, TheScreenFollowsEveryChangeOfTheViews) {
    std::mt19937 random(5);
    for (int round = 0; round < 12; ++round) {
        HeadlessApp<> h;
        std::vector<FillView*> views;
        char32_t next = U'A';
        for (int step = 0; step < 120; ++step) {
            const unsigned op = views.empty() ? 0 : random() % 9;
            std::string what = "round " + std::to_string(round) + " step " + std::to_string(step);
            if (op == 0 || (op == 1 && views.size() < 3)) {
                auto* v = new FillView(RandomRect(random, h.Desk().Size), next);
                next = next == U'Z' ? U'A' : next + 1;
                if (random() % 2 == 0)
                    v->State |= sfShadow;
                if (op == 0)
                    h.Desk().Insert(v);
                else
                    h.Desk().InsertBefore(v, views[random() % views.size()]);
                views.push_back(v);
                what += " insert";
            } else {
                const std::size_t i = random() % views.size();
                FillView* v = views[i];
                switch (op) {
                case 1:
                    TView::Destroy(v);
                    views.erase(views.begin() + static_cast<long>(i));
                    what += " destroy";
                    break;
                case 2:
                    v->Locate(RandomRect(random, h.Desk().Size));
                    what += " locate";
                    break;
                case 3:
                    if (v->State & sfVisible)
                        v->Hide();
                    else
                        v->Show();
                    what += " hide/show";
                    break;
                case 4:
                    v->MakeFirst();
                    what += " to front";
                    break;
                case 5:
                    v->PutInFrontOf(nullptr);
                    what += " to back";
                    break;
                case 6:
                    v->PutInFrontOf(views[random() % views.size()]);
                    what += " in front of another";
                    break;
                default:
                    // A change of content, drawn at the next frame, whether the view shows or not.
                    v->glyph = next;
                    next = next == U'Z' ? U'A' : next + 1;
                    v->DrawLater();
                    what += " redraw";
                    break;
                }
            }
            h.app->FlushScreen();
            ExpectScreenShowsFrontViews(h, what);
        }
    }
}

TEST(CoverMap, AViewWhollyCoveredIsNotDrawnUntilUncovered) {
    HeadlessApp<> h;
    auto* behind = new FillView(TRect(2, 2, 12, 6), U'b');
    h.Desk().Insert(behind);
    auto* front = new FillView(TRect(0, 0, 20, 10), U'f');
    h.Desk().Insert(front);
    behind->draws = 0;
    for (int i = 0; i < 50; ++i) {
        behind->glyph = i % 2 == 0 ? U'x' : U'y';
        behind->DrawLater();
        h.app->FlushScreen();
        behind->DrawView();
    }
    h.Desk().Redraw();
    EXPECT_EQ(behind->draws, 0);
    TView::Destroy(front);
    EXPECT_GE(behind->draws, 1);
    for (int x = 2; x < 12; ++x)
        EXPECT_EQ(h.app->Screen().at(x, 3).ch, U'y') << x;
}

} // namespace
} // namespace tv
