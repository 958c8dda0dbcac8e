/*
 * Checks the clock and heap gadgets, the idle work, command dispatch, the DOS shell command and
 * the out-of-memory box on a headless screen. A test typically sets some state, such as the
 * clock's time or the windows on the desktop, calls Idle or Dispatch, and reads the outcome from
 * screen rows, view bounds or command flags. Idle brings the clock text and the Tile and Cascade
 * commands up to date, so it has to run between a change and its check. Hooks that point to
 * locals, such as the console and OnEmpty, are taken out again before the test ends.
 */
#include "AppFixture.h"

#include "app/ClockGadget.h"
#include "app/Commands.h"
#include "app/HeapGadget.h"
#include "platform/Console.h"
#include "tv/Window.h"

#include <cstdlib>

namespace {

using namespace app;

// Each field is padded on its own: 7, 3, 9 becomes 07:03:09, while 23, 59, 59 needs no zeros. A
// gadget outside any application is enough to call FormatTime.
TEST(FormatTimeTest, TwoDigitsForEachField) {
    const struct {
        std::uint16_t h, m, s;
        const char* text;
    } cases[] = {{7, 3, 9, "07:03:09"},
                 {9, 5, 3, "09:05:03"},
                 {0, 0, 0, "00:00:00"},
                 {23, 59, 59, "23:59:59"},
                 {12, 34, 56, "12:34:56"}};
    TClockGadget clock(tv::TRect(0, 0, 9, 1));
    for (const auto& c : cases)
        EXPECT_EQ(clock.FormatTime(c.h, c.m, c.s).str(), c.text);
}

TEST(RightAlignedTest, FillsTheFieldFromTheLeftWithBlanks) {
    EXPECT_EQ(RightAligned(123456, 9).str(), "   123456");
    EXPECT_EQ(RightAligned(0, 9).str(), "        0");
    EXPECT_EQ(RightAligned(123456789, 9).str(), "123456789");
    // The width is a minimum: ten digits in a field of nine are kept whole and not cut.
    EXPECT_EQ(RightAligned(1234567890, 9).str(), "1234567890");
}

using GadgetTest = AppTest;

TEST_F(GadgetTest, ClockShowsTheTimeAtTheRightEndOfTheMenuBar) {
    EXPECT_EQ(Row(0).substr(71, 9), "         "); // blanks until the first idle call
    clock.now = {7, 3, 9, 0};
    app->Idle();
    // The gadget takes columns 71 to 79, nine cells for eight characters, so the last column of
    // the screen stays blank.
    EXPECT_EQ(Row(0).substr(71, 9), "07:03:09 ");
}

TEST_F(GadgetTest, ClockRedrawsOnlyWhenTheSecondsChangeAndAtMidnight) {
    clock.now = {23, 59, 59, 0};
    app->Idle();
    EXPECT_EQ(Row(0).substr(71, 8), "23:59:59");
    // The seconds drop from 59 to 0. A smaller value has to count as a change too, or the clock
    // would stay at 23:59:59.
    clock.now = {0, 0, 0, 0};
    app->Idle();
    EXPECT_EQ(Row(0).substr(71, 8), "00:00:00");
    // Only the seconds are compared: a new minute with the same seconds is not drawn.
    clock.now = {0, 1, 0, 0};
    app->Idle();
    EXPECT_EQ(app->Clock->TimeText.str(), "00:00:00");
}

TEST_F(GadgetTest, HeapFigureIsRightAlignedOnTheStatusLineLeavingTheLastColumn) {
    app->Idle();
    // The extra draw puts the current LastFree on the screen. The figure depends on the running
    // system, so the expected text is built from that field and not written out.
    app->Heap->DrawView();
    EXPECT_EQ(Row(24).substr(70, 9), RightAligned(app->Heap->LastFree, 9).str());
    // The lower right corner of a TRect lies outside it: 70 to 79 means columns 70 to 78, and
    // column 79 is left free.
    EXPECT_EQ(app->Heap->GetBounds(), tv::TRect(70, 24, 79, 25));
    EXPECT_EQ(app->Clock->GetBounds(), tv::TRect(71, 0, 80, 1));
}

TEST_F(GadgetTest, GadgetsFollowTheScreenEdgesWhenTheTerminalChangesSize) {
    backend->SetSize({100, 30});
    app->ApplyScreenSize();
    // Both gadgets keep their distance from the right edge. With 20 more columns the clock moves
    // from 71 to 91 and the heap figure from 70 to 90. Five more lines take the heap figure from
    // row 24 to 29.
    EXPECT_EQ(app->Clock->GetBounds(), tv::TRect(91, 0, 100, 1));
    EXPECT_EQ(app->Heap->GetBounds(), tv::TRect(90, 29, 99, 30));
}

using IdleTest = AppTest;

TEST_F(IdleTest, TileAndCascadeFollowTheTileableWindows) {
    app->Idle();
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmTile));
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmCascade));

    // A window without ofTileable must not switch the commands on.
    auto* plain = new tv::TWindow(tv::TRect(0, 0, 30, 10), "plain", 0);
    tv::TProgram::deskTop->Insert(plain);
    app->Idle();
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmTile));

    auto* tileable = new tv::TWindow(tv::TRect(5, 5, 40, 15), "tileable", 0);
    tileable->Options |= tv::ofTileable;
    tv::TProgram::deskTop->Insert(tileable);
    app->Idle();
    EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmTile));
    EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmCascade));

    // The plain window stays behind, so the commands go off because no tileable window is left,
    // not because the desktop is empty.
    tv::TView::Destroy(tileable);
    app->Idle();
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmTile));
    EXPECT_FALSE(tv::TView::CommandEnabled(tv::cmCascade));
}

TEST_F(IdleTest, WithoutAConnectionNothingIsReceived) {
    driver.AddLine(":irc.test NOTICE * :hello");
    // Compared with a count taken here, so calls made while the fixture was set up do not matter.
    const int statusBefore = driver.StatusCalls();
    app->Idle();
    app->Idle();
    EXPECT_EQ(driver.StatusCalls(), statusBefore);
    // The line is still queued, and without a connection it does not count as pending work either.
    EXPECT_TRUE(driver.HasUnreadLines());
    EXPECT_FALSE(app->HasPendingWork());
}

using DispatchTest = AppTest;

// The second dispatch switches the flag back, which shows that the command toggles it and does not
// just set it.
TEST_F(DispatchTest, DebugSwitchesAndTheEventIsCleared) {
    EXPECT_FALSE(irc::DebugMode);
    tv::TEvent e = Dispatch(cmDebug);
    EXPECT_TRUE(irc::DebugMode);
    EXPECT_EQ(e.what, tv::evNothing);
    Dispatch(cmDebug);
    EXPECT_FALSE(irc::DebugMode);
}

TEST_F(DispatchTest, CommandsOutsideTheTableAreLeftAlone) {
    // With no session window focused nothing takes these, and the application lets them pass.
    for (std::uint16_t command : {cmKick, cmMode, cmInvite, cmTopic, cmNames, std::uint16_t(2111),
                                  std::uint16_t(1008), std::uint16_t(tv::cmZoom)}) {
        // An event nobody takes comes back with its type and command intact; a handled one would
        // come back as evNothing.
        const tv::TEvent e = Dispatch(command);
        EXPECT_EQ(e.what, tv::evCommand) << command;
        EXPECT_EQ(e.message.command, command);
    }
    EXPECT_TRUE(driver.TakeWritten().empty());
}

TEST_F(DispatchTest, TileAndCascadeArrangeTheTileableWindowsOverTheDesktop) {
    // Both windows start with the same bounds, so the places checked below can only come from the
    // commands.
    auto* a = new tv::TWindow(tv::TRect(0, 0, 20, 8), "a", 0);
    auto* b = new tv::TWindow(tv::TRect(0, 0, 20, 8), "b", 0);
    a->Options |= tv::ofTileable;
    b->Options |= tv::ofTileable;
    tv::TProgram::deskTop->Insert(a);
    tv::TProgram::deskTop->Insert(b);
    // Turns Tile and Cascade on now that there are tileable windows, as in IdleTest.
    app->Idle();

    EXPECT_EQ(Dispatch(tv::cmTile).what, tv::evNothing);
    const tv::TRect desk = tv::TProgram::deskTop->GetExtent();
    const tv::TRect ra = a->GetBounds(), rb = b->GetBounds();
    // Together the two cover the whole desktop without overlapping.
    EXPECT_EQ(ra.width() * ra.height() + rb.width() * rb.height(), desk.width() * desk.height());
    tv::TRect both = ra;
    // Union gives the smallest rectangle around both windows, so they must reach all four edges of
    // the desktop and not pass them. The sum of the areas alone would not tell where they lie.
    EXPECT_EQ(both.Union(rb), desk);

    EXPECT_EQ(Dispatch(tv::cmCascade).what, tv::evNothing);
    // Cascaded windows have different upper left corners, and the farther right edge of the two
    // still meets that of the desktop.
    EXPECT_NE(a->GetBounds().a, b->GetBounds().a);
    EXPECT_EQ(std::max(a->GetBounds().b.x, b->GetBounds().b.x), desk.b.x);
}

TEST_F(DispatchTest, VideoModeAsksForTheOtherLineCountAndBack) {
    Dispatch(cmVideoMode);
    const int tall = app->GetExtent().b.y;
    EXPECT_GT(tall, 25);
    // The heap figure must move to the new last row, whatever height the backend chose.
    EXPECT_EQ(app->Heap->GetBounds().a.y, tall - 1);
    Dispatch(cmVideoMode);
    EXPECT_EQ(app->GetExtent().b.y, 25);
    EXPECT_EQ(app->Heap->GetBounds().a.y, 24);
}

TEST_F(DispatchTest, VideoModeOnATerminalThatCannotChangeKeepsTheScreen) {
    backend->AllowLineCountChange = false;
    const tv::TEvent e = Dispatch(cmVideoMode);
    // The command counts as handled even though the size stays, so it is not passed on.
    EXPECT_EQ(e.what, tv::evNothing);
    EXPECT_EQ(app->GetExtent(), tv::TRect(0, 0, 80, 25));
    EXPECT_EQ(app->Heap->GetBounds().a.y, 24);
    app->Idle();
    EXPECT_NE(Row(24).find("F3 Join"), std::string::npos);
}

// Captures console output.
class CaptureConsole final : public platform::Console {
public:
    // Appends, so that an unexpected second message would show in the comparison.
    void Write(std::string_view text) override { written += text; }
    std::string written;
};

TEST_F(DispatchTest, DosShellHandsTheTerminalBackRunsTheShellAndRedraws) {
    const std::string marker = (home.Root() / "shell-ran").string();
    const std::string script = (home.Root() / "shell.sh").string();
    // The script leaves a marker file behind, which proves that the program named by COMSPEC
    // really ran.
    TempHome::Write(script, "#!/bin/sh\ntouch '" + marker + "'\n");
    // The file is started as a program, so it needs the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("COMSPEC", script.c_str(), 1);
    CaptureConsole console;
    // The installed pointer refers to a local, so it must be replaced by nullptr before `console`
    // goes out of scope.
    platform::installConsole(&console);
    // Stale cells stand for what the shell leaves behind: only a repaint of every view
    // replaces them all.
    tv::TScreenBuffer& screen = app->Screen();
    for (int y = 0; y < screen.size().y; ++y)
        for (int x = 0; x < screen.size().x; ++x)
            screen.at(x, y) = tv::TScreenCell{U'#', 0, 0x07, 1};

    const tv::TEvent e = Dispatch(cmDosShell);
    app->FlushScreen(); // as the event loop does next

    platform::installConsole(nullptr);
    ::unsetenv("COMSPEC");
    EXPECT_EQ(e.what, tv::evNothing);
    EXPECT_EQ(console.written, "Type EXIT to return...");
    EXPECT_TRUE(std::filesystem::exists(marker));
    // Suspend and resume must come in pairs; with a missing resume the terminal would not be taken
    // back.
    EXPECT_EQ(backend->SuspendCount(), 1);
    EXPECT_EQ(backend->ResumeCount(), 1);
    EXPECT_NE(Row(24).find("F3 Join"), std::string::npos);
    for (int y = 0; y < 25; ++y)
        EXPECT_EQ(backend->RowText(y).find('#'), std::string::npos)
            << y << ": " << backend->RowText(y);
    EXPECT_NE(backend->RowText(24).find("F3 Join"), std::string::npos);
}

TEST_F(DispatchTest, AShellThatCannotStartStillBringsTheScreenBack) {
    ::setenv("COMSPEC", (home.Root() / "no-such-shell").c_str(), 1);
    CaptureConsole console;
    platform::installConsole(&console);
    Dispatch(cmDosShell);
    platform::installConsole(nullptr);
    ::unsetenv("COMSPEC");
    // The path does not exist, so the start fails after the command was taken. The terminal must
    // be resumed on this path as well.
    EXPECT_EQ(backend->ResumeCount(), 1);
}

TEST_F(AppTest, OutOfMemoryShowsTheErrorBox) {
    std::string seen;
    // OutOfMemory does not return until its box is closed, so the key has to come from this
    // callback, which runs while the box waits for input.
    backend->OnEmpty = [&](tv::THeadlessBackend& b) {
        // Keeps the first screen and sends a single Enter, however often the callback is called.
        if (!seen.empty())
            return;
        seen = ScreenText();
        b.PushKey(tv::kbEnter);
    };
    app->OutOfMemory();
    backend->OnEmpty = nullptr;
    // The message is looked for in two parts, so a line break between them does not matter.
    EXPECT_NE(seen.find("Not enough memory available to"), std::string::npos) << seen;
    EXPECT_NE(seen.find("complete operation."), std::string::npos) << seen;
    EXPECT_NE(seen.find("Error"), std::string::npos);
}

} // namespace
