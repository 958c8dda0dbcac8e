#include "support/HeadlessApp.h"

#include "tv/Group.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

using support::HeadlessApp;

constexpr TColorAttr fillAttr = 0x1E;

// A view filled with one character, so every screen cell tells which view drew it.
class FillView : public TView {
public:
    FillView(const TRect& bounds, std::string glyph) : TView(bounds), glyph_(std::move(glyph)) {}
    void Draw() override {
        std::string row;
        for (int x = 0; x < Size.x; ++x)
            row += glyph_;
        TDrawBuffer b;
        b.MoveChar(0, U' ', fillAttr, Size.x);
        b.MoveStr(0, row, fillAttr, Size.x);
        WriteLine(0, 0, Size.x, Size.y, b);
    }

private:
    std::string glyph_;
};

struct Placed {
    TRect bounds; // desktop coordinates
    char32_t ch;
    bool shadow;
};

bool InShadowOf(const TRect& r, TPoint p) {
    return (p.x >= r.b.x && p.x < r.b.x + 2 && p.y > r.a.y && p.y <= r.b.y) ||
           (p.y == r.b.y && p.x >= r.a.x + 2 && p.x < r.b.x);
}

// Random overlapping views, some with shadows, some reaching past the desktop's edges; every
// cell must show the front-most view over it, darkened when a shadow of a view further in
// front falls on it.
TEST(Visibility, EveryCellShowsTheFrontViewAndTheShadowsInFrontOfIt) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        HeadlessApp<> h;
        std::vector<Placed> placed; // back to front
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            const int x = static_cast<int>(random() % 90) - 10;
            const int y = static_cast<int>(random() % 28) - 4;
            const int w = 1 + static_cast<int>(random() % 40);
            const int ht = 1 + static_cast<int>(random() % 12);
            const char32_t ch = U'A' + static_cast<char32_t>(i);
            const bool shadow = random() % 2 == 0;
            auto* v =
                new FillView(TRect(x, y, x + w, y + ht), std::string(1, static_cast<char>(ch)));
            if (shadow)
                v->State |= sfShadow;
            h.Desk().Insert(v);
            placed.push_back({TRect(x, y, x + w, y + ht), ch, shadow});
        }
        h.Desk().Redraw();
        const TRect desk = h.Desk().GetBounds();
        for (int gy = desk.a.y; gy < desk.b.y; ++gy)
            for (int gx = 0; gx < desk.b.x; ++gx) {
                const TPoint p{gx - desk.a.x, gy - desk.a.y};
                int owner = -1;
                for (int i = count - 1; i >= 0 && owner < 0; --i)
                    if (placed[static_cast<std::size_t>(i)].bounds.contains(p))
                        owner = i;
                bool shadowed = false;
                for (int i = owner + 1; i < count; ++i)
                    shadowed =
                        shadowed || (placed[static_cast<std::size_t>(i)].shadow &&
                                     InShadowOf(placed[static_cast<std::size_t>(i)].bounds, p));
                const TScreenCell& cell = h.app->Screen().at(gx, gy);
                const char32_t want = owner < 0 ? U'░' : placed[static_cast<std::size_t>(owner)].ch;
                ASSERT_EQ(cell.ch, want) << "round " << round << " at " << gx << "," << gy;
                const TColorAttr attr = shadowed ? shadowAttr : fillAttr;
                if (shadowed || owner >= 0) {
                    ASSERT_EQ(cell.attr, attr) << "round " << round << " at " << gx << "," << gy;
                }
            }
    }
}

// The characters of `n` screen cells of row `y` from column `x`.
std::u32string Cells(HeadlessApp<>& h, int x, int y, int n) {
    std::u32string text;
    for (int i = 0; i < n; ++i)
        text += h.app->Screen().at(x + i, y).ch;
    return text;
}

TEST(Visibility, ASubViewIsCutAtItsOwnersEdgesAndBehindItsOwnersSiblings) {
    HeadlessApp<> h;
    auto* group = new TGroup(TRect(10, 2, 30, 8));
    group->Insert(new FillView(TRect(-5, -1, 40, 3), "g")); // reaches past every edge
    h.Desk().Insert(group);
    h.Desk().Insert(new FillView(TRect(20, 0, 25, 5), "F"));
    // Desktop rows 2 to 4 are screen rows 3 to 5: the sub-view from x 10 to 30, cut at the
    // group's edges, with the front view over x 20 to 25.
    for (const int y : {3, 4, 5})
        EXPECT_EQ(Cells(h, 5, y, 30), U"░░░░░ggggggggggFFFFFggggg░░░░░") << "row " << y;
    // Above the group and below the sub-view's last row nothing of it shows.
    EXPECT_EQ(Cells(h, 5, 2, 30), U"░░░░░░░░░░░░░░░FFFFF░░░░░░░░░░");
    EXPECT_EQ(Cells(h, 5, 6, 30), U"░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
}

TEST(Visibility, AWideCharacterHalfCoveredByAViewInFrontBecomesABlank) {
    HeadlessApp<> h;
    h.Desk().Insert(new FillView(TRect(0, 0, 10, 1), "日"));
    // Covers screen column 5, the right half of the third wide character.
    h.Desk().Insert(new FillView(TRect(5, 0, 6, 1), "x"));
    h.Desk().Redraw();
    const std::string row = h.Row(1).substr(0, std::string("日日").size());
    EXPECT_EQ(row, "日日");
    EXPECT_EQ(h.app->Screen().at(4, 1).ch, U' ');
    EXPECT_EQ(h.app->Screen().at(4, 1).width, 1);
    EXPECT_EQ(h.app->Screen().at(5, 1).ch, U'x');
    EXPECT_EQ(h.app->Screen().at(6, 1).ch, U'日');
    EXPECT_EQ(h.app->Screen().at(6, 1).width, 2);
}

} // namespace
} // namespace tv
