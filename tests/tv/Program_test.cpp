/*
 * Runs the application against a scripted backend and checks its loops, its layout after a resize,
 * its colours and the drawing of windows. Some tests call Run or ExecView and let the queue feed
 * the loop, while others hand a single event to HandleEvent or just draw and read cells. The
 * application's own screen and what the backend has received are separate, so tests of flushing
 * read the backend. Desktop row 0 is screen row 1, below the menu bar, which explains the offset
 * of one between window bounds and the cells checked.
 */
#include "support/HeadlessApp.h"
#include "tv/Window.h"

#include "tv/Frame.h"
#include "tv/MenuBar.h"
#include "tv/StatusLine.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tv {
namespace {

using support::HeadlessApp;

class CountingApp : public TApplication {
public:
    using TApplication::TApplication;
    void Idle() override {
        TApplication::Idle();
        ++idles;
    }
    int idles = 0;
};

constexpr std::uint16_t cmDone = 3100;

// A modal window that ends on cmDone.
class ModalWindow : public TWindow {
public:
    ModalWindow() : TWindow(TRect(10, 5, 40, 15), "modal", 0) {}
    void HandleEvent(TEvent& e) override {
        // The window goes first, so a cmDone that was already taken inside it does not end the
        // modal run.
        TWindow::HandleEvent(e);
        if (e.what == evCommand && e.message.command == cmDone) {
            EndModal(cmDone);
            ClearEvent(e);
        }
    }
};

TEST(Program, ExecViewKeepsCallingIdleUntilTheViewEnds) {
    HeadlessApp<CountingApp> h;
    int polls = 0;
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        // The first four polls find nothing, which gives the loop four chances to idle, and the
        // fifth brings the command that ends it. This is where the lower limit of 4 below comes
        // from.
        if (++polls == 5)
            b.PushCommand(cmDone);
    };
    // The window lives on the stack, so the desktop may hold it only during ExecView and must not
    // keep or free it.
    ModalWindow w;
    EXPECT_EQ(h.Desk().ExecView(&w), cmDone);
    EXPECT_GE(h.app->idles, 4);
    EXPECT_EQ(w.Owner, nullptr); // inserted for the run only
    EXPECT_GT(h.backend->FlushCount(), 0);
}

TEST(Program, RunEndsOnQuitAndFlushesTheScreen) {
    HeadlessApp<> h;
    h.backend->PushKey(kbAltX); // the default status line maps Alt-X to cmQuit
    h.app->Run();
    EXPECT_EQ(h.backend->QueuedEvents(), 0u);
    EXPECT_EQ(h.backend->RowText(24).substr(0, 13), " Alt-X Exit  ");
}

TEST(Program, ALoopWithoutAnEndFailsInsteadOfHanging) {
    HeadlessApp<> h;
    // After this many polls of an empty queue the backend throws, which turns an endless loop into
    // a quick failure.
    h.backend->MaxEmptyPolls = 50;
    EXPECT_THROW(h.app->Run(), std::runtime_error);
}

TEST(Program, AltDigitSelectsTheWindowWithThatNumberShownInItsFrame) {
    HeadlessApp<> h;
    auto* w1 = new TWindow(TRect(0, 0, 30, 10), "one", 1);
    auto* w2 = new TWindow(TRect(20, 5, 60, 15), "two", 2);
    h.Desk().Insert(w1);
    h.Desk().Insert(w2);
    ASSERT_EQ(h.Desk().Current, w2);
    // Desktop row 5 is screen row 6; w2's number sits 7 cells from its right edge.
    EXPECT_EQ(h.app->Screen().at(20 + 40 - 7, 6).ch, U'2');
    // w1 starts at column 0 and is 30 wide, so its number is at column 23, on the desktop's first
    // row.
    EXPECT_EQ(h.app->Screen().at(30 - 7, 1).ch, U'1');

    TEvent e = TEvent::Key(kbAlt1);
    h.app->HandleEvent(e);
    // A digit that matches a window is used up, and that window becomes both current and
    // frontmost.
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(h.Desk().Current, w1);
    EXPECT_EQ(h.Desk().First(), w1);
    EXPECT_TRUE(w1->GetState(sfActive));
    EXPECT_FALSE(w2->GetState(sfActive));

    TEvent none = TEvent::Key(kbAlt5);
    h.app->HandleEvent(none);
    EXPECT_EQ(none.what, evKeyDown); // no window 5: the key goes on unhandled
}

TEST(Program, ResizeGivesEveryViewItsNewSize) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(20, 6, 60, 18), "rel", 1); // gfGrowAll | gfGrowRel
    // Relative growth scales each edge with the desktop. Across, 20 and 60 double to 40 and 120;
    // down, 6 * 45 / 23 = 11.7 rounds to 12 and 18 * 45 / 23 = 35.2 to 35.
    h.Desk().Insert(w);
    // The new size only waits here. The loop applies it during Run, before the queued quit ends
    // it.
    h.backend->SetSize({160, 47});
    h.backend->PushCommand(cmQuit);
    h.app->Run(); // the loop takes the resize

    EXPECT_EQ(h.app->Size, (TPoint{160, 47}));
    EXPECT_EQ(TProgram::menuBar->GetBounds(), TRect(0, 0, 160, 1));
    EXPECT_EQ(TProgram::statusLine->GetBounds(), TRect(0, 46, 160, 47));
    EXPECT_EQ(h.Desk().GetBounds(), TRect(0, 1, 160, 46));
    // The desktop grew from 80x23 to 160x45: the window keeps its place in proportion.
    EXPECT_EQ(w->GetBounds(), TRect(40, 12, 120, 35));
    EXPECT_EQ(w->Frame->Size, w->Size);
    EXPECT_EQ(h.backend->Flushed().size(), (TPoint{160, 47}));
    EXPECT_EQ(h.backend->RowText(46).substr(0, 13), " Alt-X Exit  ");
}

TEST(Program, GrowModesFollowTheOwnersEdges) {
    struct Case {
        std::uint8_t mode;
        TRect after;
    };
    // The owner grows by 20 across and 15 down. An edge whose flag is set moves by that amount, so
    // the right edge goes from 20 to 40, and the others stay. With gfGrowRel the edges are scaled
    // instead: 10 * 55 / 40 = 13.75 gives 14, and 27.5 rounds up to 28.
    const Case cases[] = {
        {0, TRect(10, 10, 20, 20)},
        {gfGrowLoX | gfGrowHiX, TRect(30, 10, 40, 20)},
        {gfGrowHiX | gfGrowHiY, TRect(10, 10, 40, 35)},
        {gfGrowAll, TRect(30, 25, 40, 35)},
        // 40 -> 60 wide and 40 -> 55 high, every coordinate scaled and rounded.
        {gfGrowAll | gfGrowRel, TRect(15, 14, 30, 28)},
    };
    for (const Case& c : cases) {
        TGroup g(TRect(0, 0, 40, 40));
        auto* v = new TView(TRect(10, 10, 20, 20));
        v->GrowMode = c.mode;
        g.Insert(v);
        g.ChangeBounds(TRect(0, 0, 60, 55));
        EXPECT_EQ(v->GetBounds(), c.after) << int(c.mode);
    }
}

TEST(Program, ScreenModeSwitchesLinesOnlyWhenTheTerminalAllows) {
    HeadlessApp<> h;
    // The exclusive or flips just this bit, so the same call switches to 50 lines and back again.
    h.app->SetScreenMode(TProgram::screenMode ^ smFont8x8);
    EXPECT_EQ(h.app->Size.y, 50);
    EXPECT_EQ(TProgram::statusLine->Origin.y, 49);
    EXPECT_TRUE(TProgram::screenMode & smFont8x8);
    h.app->SetScreenMode(TProgram::screenMode ^ smFont8x8);
    EXPECT_EQ(h.app->Size.y, 25);

    // When the backend refuses, the size and the flag both stay as they were, so screenMode tells
    // the mode in effect and not the one asked for.
    h.backend->AllowLineCountChange = false;
    h.app->SetScreenMode(TProgram::screenMode ^ smFont8x8);
    EXPECT_EQ(h.app->Size.y, 25);
    EXPECT_FALSE(TProgram::screenMode & smFont8x8);
    EXPECT_EQ(TProgram::statusLine->Origin.y, 24);
}

TEST(Program, SuspendAndResumeHandTheTerminalBackAndRedraw) {
    HeadlessApp<> h;
    h.app->Suspend();
    // Written straight into the application's screen, this cell would reach the backend if Resume
    // flushed without drawing again.
    h.app->Screen().at(0, 5) = TScreenCell{U'X'};
    h.app->Resume();
    EXPECT_EQ(h.backend->SuspendCount(), 1);
    EXPECT_EQ(h.backend->ResumeCount(), 1);
    EXPECT_EQ(h.backend->Cell(0, 5).ch, U'░'); // redrawn, not the stale cell
}

TEST(Program, ViewColoursMapThroughOwnersToTheApplicationPalette) {
    HeadlessApp<> h;
    auto* gadget = new TView(TRect(70, 0, 79, 1));
    h.app->Insert(gadget);
    EXPECT_EQ(gadget->MapColor(2), TProgram::menuBar->MapColor(1)); // menu normal
    EXPECT_EQ(gadget->MapColor(2), 0x70);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "w", 0);
    h.Desk().Insert(w);
    // The frame's entry 3 is looked up in the window's palette and the result in the
    // application's.
    EXPECT_EQ(w->Frame->MapColor(3), AppColorPalette()[9]); // active frame of a blue window
    // An index past the end of the palette gives the error colour and not some neighbouring value.
    EXPECT_EQ(gadget->MapColor(200), errorAttr);
}

TEST(Program, ShadowDarkensWhatLiesBehindAWindow) {
    HeadlessApp<> h;
    h.Desk().Insert(new TWindow(TRect(10, 5, 30, 10), "s", 0));
    // Desktop (10,5)-(30,10) is screen (10,6)-(30,11); the shadow runs 2 columns right and
    // one row below, starting one row down and two columns in.
    EXPECT_EQ(h.Attr(30, 7), shadowAttr);
    EXPECT_EQ(h.Attr(31, 11), shadowAttr);
    EXPECT_EQ(h.Attr(12, 11), shadowAttr);
    // Column 11 lies just left of where the bottom shadow starts, and row 6 in the next check just
    // above the side shadow, so both keep the background colour.
    EXPECT_EQ(h.Attr(11, 11), AppColorPalette()[1]);
    EXPECT_EQ(h.Attr(30, 6), AppColorPalette()[1]);
    EXPECT_EQ(h.app->Screen().at(31, 11).ch, U'░'); // the character behind stays
}

TEST(Program, FrameShowsTitleIconsAndLineStyleByActivity) {
    HeadlessApp<> h;
    auto* back = new TWindow(TRect(0, 0, 30, 8), "Back", 1);
    auto* front = new TWindow(TRect(40, 0, 70, 8), "A long title that cannot fit", 2);
    h.Desk().Insert(back);
    h.Desk().Insert(front);
    const std::string top = h.Row(1);
    // substr counts bytes and a line character takes three in UTF-8, so the length comes from the
    // expected text and not from the 30 columns.
    EXPECT_EQ(top.substr(0, std::string("┌─────────── Back ─────1─────┐").size()),
              "┌─────────── Back ─────1─────┐");
    EXPECT_NE(top.find("╔═[■]"), std::string::npos);
    EXPECT_NE(top.find("2═[↑]═╗"), std::string::npos);
    EXPECT_NE(top.find("╔═[■]═ A long title th 2═[↑]═╗"), std::string::npos);
    front->Zoom();
    EXPECT_NE(h.Row(1).find("[↕]"), std::string::npos);
}

TEST(Program, ControlBytesInATitleNeverReachTheScreen) {
    HeadlessApp<> h;
    h.Desk().Insert(new TWindow(TRect(0, 0, 40, 8), "bad\x1B[2Jtitle\x07", 1));
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x) {
            // Covers the control codes below the space, the delete code and the range 0x80 to
            // 0x9F. Each control byte of the title appears as one visible symbol instead.
            const char32_t ch = h.app->Screen().at(x, y).ch;
            ASSERT_FALSE(ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch <= 0x9F));
        }
    EXPECT_NE(h.Row(1).find("bad␛[2Jtitle␇"), std::string::npos);
}

TEST(Program, CursorOfTheFocusedViewIsFlushed) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(0, 0, 30, 10), "c", 1);
    auto* v = new TView(TRect(2, 2, 20, 3));
    v->Options |= ofSelectable;
    w->Insert(v);
    h.Desk().Insert(w);
    // The position is relative to the view. Adding the view's (2, 2) and the desktop's one row
    // gives screen cell (5, 3).
    v->SetCursor(3, 0);
    v->ShowCursor();
    h.app->FlushScreen();
    EXPECT_TRUE(h.backend->CursorVisible());
    EXPECT_EQ(h.backend->CursorPos(), (TPoint{5, 3}));
    // Covered by another window, the cursor hides.
    h.Desk().Insert(new TWindow(TRect(0, 0, 30, 10), "cover", 2));
    // The new window has the same bounds as the first, so cell (5, 3) lies beneath it at this
    // flush.
    h.app->FlushScreen();
    EXPECT_FALSE(h.backend->CursorVisible());
}

} // namespace
} // namespace tv
