#include "support/HeadlessApp.h"
#include "tv/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

using support::HeadlessApp;

// Two windows as a session starts them: one over the top half, one over the bottom, both
// stretching with the screen.
std::vector<TWindow*> TwoWindows(TDesktop& d) {
    auto* top = new TWindow(TRect(0, 0, 80, 11), "top", 1);
    auto* bottom = new TWindow(TRect(0, 11, 80, 23), "bottom", 2);
    top->GrowMode = gfGrowHiX | gfGrowRel;
    bottom->GrowMode = gfGrowHiX | gfGrowHiY | gfGrowLoY | gfGrowRel;
    d.Insert(top);
    d.Insert(bottom);
    return {top, bottom};
}

void ResizeTo(HeadlessApp<>& h, TPoint size) {
    h.backend->SetSize(size);
    h.backend->TakeResize();
    h.app->ApplyScreenSize();
    h.app->DrawQueued();
}

std::vector<std::string> Rows(HeadlessApp<>& h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h.app->Screen().size().y; ++y)
        rows.push_back(h.Row(y));
    return rows;
}

TEST(LayoutMemory, AnySequenceOfSizesEndsAsAFreshLayoutAtTheLastSize) {
    const std::vector<std::vector<TPoint>> sequences = {
        {{100, 31}, {80, 25}},      {{60, 20}, {80, 25}},
        {{1, 1}, {80, 25}},         {{30, 8}, {1, 1}, {200, 10}, {100, 31}},
        {{1, 1}, {7, 3}, {61, 19}},
    };
    for (const auto& sizes : sequences) {
        HeadlessApp<> resized;
        const auto windows = TwoWindows(resized.Desk());
        for (const TPoint s : sizes)
            ResizeTo(resized, s);

        // The same windows made at the start size and resized once.
        HeadlessApp<> fresh;
        const auto expected = TwoWindows(fresh.Desk());
        ResizeTo(fresh, sizes.back());
        for (std::size_t i = 0; i < windows.size(); ++i)
            EXPECT_EQ(windows[i]->GetBounds(), expected[i]->GetBounds())
                << "window " << i << " after " << sizes.size() << " sizes ending " << sizes.back().x
                << "x" << sizes.back().y;
        EXPECT_EQ(Rows(resized), Rows(fresh));
    }
}

TEST(LayoutMemory, AWindowMovedAtASmallSizeGrowsFromItsNewPlace) {
    HeadlessApp<> h;
    const auto windows = TwoWindows(h.Desk());
    ResizeTo(h, {40, 12});
    windows[0]->Locate(TRect(2, 1, 30, 8));
    ResizeTo(h, {80, 25});
    // The user's move is the new starting point: the window grows from there, not from the
    // place it had before the first resize.
    EXPECT_EQ(windows[0]->GetBounds(), TRect(2, 1, 60, 8));
}

} // namespace
} // namespace tv
