#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using support::HeadlessApp;

// An application with `work` passes of pending work, one handled per idle pass, that records
// after how many passes each key arrived.
class BusyApp : public TApplication {
public:
    using TApplication::TApplication;
    void Idle() override {
        TApplication::Idle();
        if (work > 0) {
            --work;
            ++handled;
            if (onLine)
                onLine();
        }
    }
    bool HasPendingWork() override { return work > 0; }
    void HandleEvent(TEvent& event) override {
        if (event.what == evKeyDown && event.keyDown.keyCode != kbAltX) {
            keysAt.push_back(handled);
            if (onKey)
                onKey();
            ClearEvent(event);
        }
        TApplication::HandleEvent(event);
    }
    int work = 0;
    int handled = 0;
    std::function<void()> onLine;
    std::function<void()> onKey;
    std::vector<int> keysAt;
};

TEST(BusyLoop, KeysTypedDuringABurstAreServedWithinAFewPasses) {
    HeadlessApp<BusyApp> h;
    h.app->work = 4000;
    int polls = 0;
    int pushedAt = -1;
    // The backend is asked only now and then while busy; a key is waiting whenever it is,
    // unless no line has been handled since the last key.
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        ++polls;
        if (h.app->work == 0) {
            b.PushKey(kbAltX);
        } else if (h.app->handled != pushedAt) {
            pushedAt = h.app->handled;
            b.PushKey(static_cast<TKeyCode>('a'));
        }
    };
    h.app->Run();
    EXPECT_EQ(h.app->handled, 4000);
    ASSERT_GT(h.app->keysAt.size(), 100u);
    // Every key pressed during the burst came within 32 passes of the one before.
    for (std::size_t i = 1; i < h.app->keysAt.size(); ++i)
        ASSERT_LE(h.app->keysAt[i] - h.app->keysAt[i - 1], 32) << "key " << i;
    // Not every pass asked the terminal: otherwise a key would have come after every line.
    EXPECT_LE(h.app->keysAt.size(), 4000u / 32 + 1);
    EXPECT_LT(polls, 4000 / 2);
}

TEST(BusyLoop, AnIdleLoopAsksTheTerminalEveryPass) {
    HeadlessApp<BusyApp> h;
    int polls = 0;
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        if (++polls == 20)
            b.PushKey(kbAltX);
    };
    h.app->Run();
    // Without pending work every idle pass asks the backend, so the 20th poll came with 19
    // idle passes before it.
    EXPECT_EQ(polls, 20);
}

// A one-row view showing the number of lines handled so far.
class CounterView : public TView {
public:
    explicit CounterView(const TRect& bounds) : TView(bounds) {}
    void Draw() override {
        TDrawBuffer b;
        b.MoveChar(0, U' ', 0x1F, Size.x);
        b.MoveStr(0, "n=" + std::to_string(value), 0x1F, Size.x);
        WriteLine(0, 0, Size.x, 1, b);
    }
    int value = 0;
};

TEST(BusyLoop, TheLastLineOfABurstIsOnTheTerminalBeforeTheLoopWaits) {
    HeadlessApp<BusyApp> h;
    auto* counter = new CounterView(TRect(0, 0, 10, 1));
    h.Desk().Insert(counter);
    h.app->work = 500;
    h.app->onLine = [&] {
        counter->value = h.app->handled;
        counter->DrawLater();
    };
    std::string shownWhenIdle;
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        if (h.app->work == 0 && shownWhenIdle.empty()) {
            shownWhenIdle = b.RowText(1).substr(0, 6);
            b.PushKey(kbAltX);
        }
    };
    h.app->Run();
    EXPECT_EQ(h.app->handled, 500);
    EXPECT_EQ(shownWhenIdle, "n=500 ");
}

TEST(BusyLoop, AKeyTypedDuringABurstShowsAtOnceWithoutWaitingForTheFrameInterval) {
    // The fixture's clock stands still, so the frame interval never passes during the burst:
    // only a flush the loop does for its own reasons shows anything before the burst ends.
    HeadlessApp<BusyApp> h;
    auto* echo = new CounterView(TRect(0, 0, 10, 1));
    h.Desk().Insert(echo);
    auto* lines = new CounterView(TRect(20, 0, 30, 1));
    h.Desk().Insert(lines);
    h.app->work = 4000;
    h.app->onLine = [&] {
        lines->value = h.app->handled;
        lines->DrawLater();
    };
    h.app->onKey = [&] {
        echo->value = 7;
        echo->DrawLater();
    };
    int typedAt = -1;
    int shownAt = -1;
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        if (h.app->work == 0) {
            b.PushKey(kbAltX);
        } else if (typedAt < 0 && h.app->handled >= 100) {
            typedAt = h.app->handled;
            b.PushKey(static_cast<TKeyCode>('a'));
        } else if (typedAt >= 0 && shownAt < 0 && b.RowText(1).substr(0, 3) == "n=7") {
            shownAt = h.app->handled;
        }
    };
    h.app->Run();
    ASSERT_GE(typedAt, 0);
    // Shown by the next time the terminal was asked, with most of the burst still to come;
    // the received lines drawn meanwhile went out in the same frame.
    ASSERT_GE(shownAt, 0);
    EXPECT_LE(shownAt - typedAt, 32);
    EXPECT_LT(shownAt, 1000);
}

} // namespace
} // namespace tv
