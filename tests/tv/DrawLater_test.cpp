#include "support/HeadlessApp.h"

#include "tv/ScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using support::HeadlessApp;

// A one-row view that shows a text of its own and counts how often it is drawn.
class CountingView : public TView {
public:
    explicit CountingView(const TRect& bounds) : TView(bounds) {}
    void Draw() override {
        ++draws;
        TDrawBuffer b;
        b.MoveChar(0, U' ', 0x1F, Size.x);
        b.MoveStr(0, text, 0x1F, Size.x);
        WriteLine(0, 0, Size.x, 1, b);
    }
    void Change(std::string next) {
        text = std::move(next);
        DrawLater();
    }
    std::string text;
    int draws = 0;
};

struct DrawLaterTest : ::testing::Test {
    DrawLaterTest() {
        view = new CountingView(TRect(0, 0, 20, 1));
        h.Desk().Insert(view);
        // A view inserted is drawn at the next flush, like any other change.
        h.app->FlushScreen();
        view->draws = 0;
    }
    HeadlessApp<> h;
    CountingView* view = nullptr;
};

TEST_F(DrawLaterTest, ManyChangesWithinAFrameCostOneDrawAtTheFlush) {
    for (int i = 0; i < 1000; ++i)
        view->Change("change " + std::to_string(i));
    EXPECT_EQ(view->draws, 0);
    h.app->FlushScreen();
    EXPECT_EQ(view->draws, 1);
    EXPECT_EQ(h.backend->RowText(1).substr(0, 11), "change 999 ");
    // Nothing new asked for: the next flush draws nothing again.
    h.app->FlushScreen();
    EXPECT_EQ(view->draws, 1);
}

TEST_F(DrawLaterTest, ReadingTheScreenDrawsWhatIsWaiting) {
    view->Change("waiting");
    // Row() reads through the application's Screen(), and that alone must draw the waiting view;
    // FlushScreen() is not called.
    EXPECT_EQ(h.Row(1).substr(0, 8), "waiting ");
    EXPECT_EQ(view->draws, 1);
}

TEST_F(DrawLaterTest, TheLoopFlushesAChangeMadeWhileIdle) {
    int polls = 0;
    // OnEmpty runs when the input queue is empty: the first call changes the text and the third
    // quits, so the loop goes round in between and can flush.
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        if (++polls == 1)
            view->Change("from idle");
        else if (polls == 3)
            b.PushCommand(cmQuit);
    };
    h.app->Run();
    EXPECT_EQ(h.backend->RowText(1).substr(0, 10), "from idle ");
}

TEST_F(DrawLaterTest, AViewDestroyedWhileWaitingIsNotDrawn) {
    auto* other = new CountingView(TRect(0, 1, 20, 2));
    h.Desk().Insert(other);
    other->Change("gone");
    view->Change("stays");
    // The destroyed view was queued ahead of the other one; a flush that kept its pointer would
    // use freed memory.
    TView::Destroy(other);
    h.app->FlushScreen();
    EXPECT_EQ(view->draws, 1);
    EXPECT_EQ(h.backend->RowText(1).substr(0, 6), "stays ");
    EXPECT_EQ(h.backend->RowText(2).find("gone"), std::string::npos);
}

TEST_F(DrawLaterTest, OfViewsInsertedWithinAFrameOnlyTheOneInFrontIsDrawn) {
    std::vector<CountingView*> stack;
    for (int i = 0; i < 50; ++i) {
        auto* v = new CountingView(TRect(0, 3, 20, 4));
        v->text = "view " + std::to_string(i);
        h.Desk().Insert(v);
        stack.push_back(v);
    }
    h.app->FlushScreen();
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(stack[static_cast<std::size_t>(i)]->draws, 0) << i;
    EXPECT_EQ(stack.back()->draws, 1);
    EXPECT_EQ(h.backend->RowText(4).substr(0, 8), "view 49 ");
    // The one behind shows once the front one is gone.
    TView::Destroy(stack.back());
    h.app->FlushScreen();
    EXPECT_EQ(h.backend->RowText(4).substr(0, 8), "view 48 ");
}

TEST_F(DrawLaterTest, AViewHiddenBeforeTheFlushStaysUndrawn) {
    view->Change("hidden");
    view->Hide();
    h.app->FlushScreen();
    EXPECT_EQ(view->draws, 0);
    EXPECT_EQ(h.backend->RowText(1).find("hidden"), std::string::npos);
}

TEST_F(DrawLaterTest, AViewOutsideTheApplicationIsNeverQueued) {
    // On the stack and without an owner, so it has no application to queue it.
    CountingView loose(TRect(0, 0, 10, 1));
    loose.Change("loose");
    h.app->FlushScreen();
    EXPECT_EQ(loose.draws, 0);
}

// A scroll bar that counts its draws.
class CountingBar : public TScrollBar {
public:
    using TScrollBar::TScrollBar;
    void Draw() override {
        ++draws;
        TScrollBar::Draw();
    }
    int draws = 0;
};

TEST_F(DrawLaterTest, AScrollBarChangedManyTimesInAFrameIsDrawnOnceAtTheFlush) {
    auto* bar = new CountingBar(TRect(40, 0, 41, 10));
    h.Desk().Insert(bar);
    h.app->FlushScreen();
    bar->draws = 0;
    for (int i = 1; i <= 100; ++i)
        bar->SetParams(i, 0, i, 5, 1);
    h.app->FlushScreen();
    EXPECT_EQ(bar->draws, 1);
    // The thumb stands at the end, where the last change put it.
    EXPECT_EQ(h.backend->Cell(40, 9).ch, U'■');
}

} // namespace
} // namespace tv
