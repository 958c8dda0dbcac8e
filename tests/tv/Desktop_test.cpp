#include "support/HeadlessApp.h"
#include "tv/Window.h"

#include "tv/ScrollBar.h"
#include "tv/Scroller.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using support::HeadlessApp;

TWindow* Tileable(TDesktop& d, const TRect& r, int n) {
    auto* w = new TWindow(r, "t", n);
    w->Options |= ofTileable;
    d.Insert(w);
    return w;
}

TEST(Desktop, TileArrangesTileableWindowsOnly) {
    HeadlessApp<> h;
    auto* a = Tileable(h.Desk(), TRect(5, 5, 30, 15), 1);
    auto* fixed = new TWindow(TRect(3, 3, 25, 12), "fixed", 2);
    h.Desk().Insert(fixed);
    auto* b = Tileable(h.Desk(), TRect(10, 2, 40, 12), 3);
    h.Desk().Tile(h.Desk().GetExtent()); // 80 x 23

    EXPECT_EQ(b->GetBounds(), TRect(0, 0, 80, 11)); // front-most first
    EXPECT_EQ(a->GetBounds(), TRect(0, 11, 80, 23));
    EXPECT_EQ(fixed->GetBounds(), TRect(3, 3, 25, 12));
}

TEST(Desktop, TileFillsTheAreaForSeveralCounts) {
    for (int n = 1; n <= 7; ++n) {
        HeadlessApp<> h;
        for (int i = 0; i < n; ++i)
            Tileable(h.Desk(), TRect(0, 0, 20, 8), i + 1);
        h.Desk().Tile(h.Desk().GetExtent());
        int area = 0;
        std::vector<TRect> rects;
        for (TView* v : h.Desk().SubViews())
            if (v->Options & ofTileable) {
                rects.push_back(v->GetBounds());
                area += v->Size.x * v->Size.y;
            }
        EXPECT_EQ(area, 80 * 23) << n << " windows";
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                TRect overlap = rects[i];
                overlap.intersect(rects[j]);
                EXPECT_TRUE(overlap.isEmpty()) << n << " windows overlap";
            }
    }
}

TEST(Desktop, CascadeStepsTileableWindowsFromTheBack) {
    HeadlessApp<> h;
    auto* back = Tileable(h.Desk(), TRect(5, 5, 30, 15), 1);
    auto* fixed = new TWindow(TRect(3, 3, 25, 12), "fixed", 2);
    h.Desk().Insert(fixed);
    auto* front = Tileable(h.Desk(), TRect(10, 2, 40, 12), 3);
    h.Desk().Cascade(h.Desk().GetExtent());
    EXPECT_EQ(back->GetBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(front->GetBounds(), TRect(1, 1, 80, 23));
    EXPECT_EQ(fixed->GetBounds(), TRect(3, 3, 25, 12));
}

TEST(Desktop, NextCyclesThroughAllWindows) {
    HeadlessApp<> h;
    auto* a = Tileable(h.Desk(), TRect(0, 0, 20, 8), 1);
    auto* b = Tileable(h.Desk(), TRect(5, 2, 25, 10), 2);
    auto* c = Tileable(h.Desk(), TRect(10, 4, 30, 12), 3);
    std::vector<TView*> seen;
    for (int i = 0; i < 3; ++i) {
        TEvent e = TEvent::Command(cmNext);
        h.app->HandleEvent(e);
        seen.push_back(h.Desk().Current);
    }
    EXPECT_EQ(seen, (std::vector<TView*>{b, a, c}));
}

TEST(Window, CloseBoxClickAndZoomIconClick) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(10, 2, 40, 12), "w", 1);
    h.Desk().Insert(w);
    // Zoom icon at columns width-5..width-3 of the top line; desktop starts on screen row 1.
    h.backend->PushMouse(evMouseDown, {10 + 30 - 4, 3});
    h.backend->PushMouse(evMouseUp, {10 + 30 - 4, 3});
    h.backend->PushMouse(evMouseDown, {10 + 3, 3}); // close box only after zoom: see below
    h.backend->PushCommand(cmQuit);
    const std::size_t before = h.Desk().SubViews().size();
    h.app->Run();
    // Zoomed to the desktop, the close box moved to column 3 of the desktop; the click at
    // screen column 13 no longer hits it.
    EXPECT_EQ(w->GetBounds(), h.Desk().GetExtent());
    EXPECT_EQ(h.Desk().SubViews().size(), before);

    h.backend->PushMouse(evMouseDown, {3, 1});
    h.backend->PushCommand(cmQuit);
    h.app->Run();
    EXPECT_EQ(h.Desk().SubViews().size(), before - 1);
}

TEST(Window, KeyboardMoveAndResizeWithEscRestoring) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(10, 5, 40, 15), "w", 1);
    h.Desk().Insert(w);
    // Ctrl-F5 (a hidden status key) starts each drag: arrows move, Shift-arrows resize.
    for (const TKeyCode k :
         {kbCtrlF5, kbRight, kbRight, kbDown, kbShiftRight, kbShiftDown, kbEnter})
        h.backend->PushKey(k);
    // Esc gives back the bounds the drag started with.
    for (const TKeyCode k : {kbCtrlF5, kbLeft, kbShiftLeft, kbEsc})
        h.backend->PushKey(k);
    h.backend->PushKey(kbCtrlF5);
    for (int i = 0; i < 10; ++i)
        h.backend->PushKey(kbUp); // the top edge stops at the desktop's
    h.backend->PushKey(kbEnter);
    h.backend->PushCommand(cmQuit);
    h.app->Run();
    EXPECT_EQ(w->GetBounds(), TRect(12, 0, 43, 11));
}

TEST(Window, MouseDragOfTheTitleMovesAndCornerResizes) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(10, 5, 40, 15), "w", 1);
    h.Desk().Insert(w);
    h.backend->PushMouse(evMouseDown, {20, 6});
    h.backend->PushMouse(evMouseMove, {25, 8});
    h.backend->PushMouse(evMouseUp, {26, 9});
    h.backend->PushMouse(evMouseDown, {16 + 29, 8 + 9 + 1});
    h.backend->PushMouse(evMouseMove, {16 + 29 + 5, 8 + 9 + 1 + 2});
    h.backend->PushMouse(evMouseUp, {16 + 29 + 5, 8 + 9 + 1 + 2});
    h.backend->PushCommand(cmQuit);
    h.app->Run();
    EXPECT_EQ(w->GetBounds(), TRect(16, 8, 51, 20));
}

TEST(Scroller, SetLimitSetsBarRangesAndScrollToClamps) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(0, 0, 42, 12), "s", 1);
    auto* hb = w->StandardScrollBar(sbHorizontal);
    auto* vb = w->StandardScrollBar(sbVertical);
    auto* s = new TScroller(TRect(1, 1, 41, 11), hb, vb); // 40 x 10
    w->Insert(s);
    h.Desk().Insert(w);

    s->SetLimit(100, 5);
    EXPECT_EQ(hb->Max, 60);
    EXPECT_EQ(vb->Max, 0); // less than a page: never below 0
    s->SetLimit(100, 35);
    EXPECT_EQ(vb->Max, 25);
    EXPECT_EQ(vb->PgStep, 9);

    s->ScrollTo(10, 99);
    EXPECT_EQ(vb->Value, 25);
    EXPECT_EQ(s->Delta, (TPoint{10, 25}));
    s->ScrollTo(-5, 3);
    EXPECT_EQ(s->Delta, (TPoint{0, 3}));
}

TEST(Scroller, ScrollBarsShowOnlyWhileActiveAndSelected) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(0, 0, 42, 12), "s", 1);
    auto* vb = w->StandardScrollBar(sbVertical);
    auto* s = new TScroller(TRect(1, 1, 41, 11), nullptr, vb);
    w->Insert(s);
    h.Desk().Insert(w);
    EXPECT_TRUE(vb->GetState(sfVisible));
    h.Desk().Insert(new TWindow(TRect(0, 0, 20, 6), "other", 2));
    EXPECT_FALSE(vb->GetState(sfVisible));
}

TEST(ScrollBar, MouseOnArrowsAndPagesStepsAndBroadcasts) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(0, 0, 30, 12), "b", 1);
    auto* vb = w->StandardScrollBar(sbVertical); // column 29, rows 1..10
    vb->SetParams(50, 0, 100, 10, 1);
    h.Desk().Insert(w);
    struct Case {
        int row;
        int value;
    };
    for (const Case c : {Case{1, 49}, Case{10, 50}, Case{2, 40}, Case{9, 50}}) {
        TEvent e;
        e.what = evMouseDown;
        e.mouse.where = {29, 1 + c.row};
        e.mouse.buttons = mbLeftButton;
        h.app->HandleEvent(e);
        EXPECT_EQ(vb->Value, c.value) << c.row;
    }
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// A view that counts the focus news it is handed.
class FocusNewsCounter : public TView {
public:
    FocusNewsCounter() : TView(TRect(1, 1, 2, 2)) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast &&
            (e.message.command == cmReceivedFocus || e.message.command == cmReleasedFocus))
            ++news;
    }
    int news = 0;
};

TEST(Desktop, FocusMovingBetweenOtherWindowsIsNotPassedIntoAWindow) {
    HeadlessApp<> h;
    auto* watcher = new TWindow(TRect(0, 0, 20, 8), "watcher", 1);
    auto* counter = new FocusNewsCounter;
    watcher->Insert(counter);
    h.Desk().Insert(watcher);
    auto* input = new TView(TRect(2, 2, 10, 3));
    input->Options |= ofSelectable;
    watcher->Insert(input);
    const int ownNews = counter->news;
    // The window's own views still hear of focus moving among them.
    EXPECT_GT(ownNews, 0);

    // The first window opened over it takes the focus from its own views; the others only
    // move the focus between other windows.
    h.Desk().Insert(new TWindow(TRect(5, 5, 30, 15), "other", 0));
    const int afterFirst = counter->news;
    EXPECT_GT(afterFirst, ownNews);
    for (int i = 0; i < 5; ++i)
        h.Desk().Insert(new TWindow(TRect(5, 5, 30, 15), "other", 0));
    EXPECT_EQ(counter->news, afterFirst);
    watcher->Select();
    EXPECT_GT(counter->news, afterFirst);
}

} // namespace
} // namespace tv
