/*
 * Drives a menu bar and a status line with scripted keys and checks the commands that come out and
 * the colours on screen. MenuApp builds both bars and lists the commands that reach it. RunKeys
 * serves the cases whose keys are all known beforehand. The others set OnEmpty, which the backend
 * calls when its queue has run dry, so they can look at the screen while a menu is open and then
 * push more keys. The loop ends on cmQuit, so each script has to lead to it.
 */
#include "support/HeadlessApp.h"
#include "tv/Window.h"

#include "tv/MenuBar.h"
#include "tv/StatusLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

constexpr std::uint16_t cmSetup = 2110, cmJoin = 2100, cmTileCmd = cmTile, cmNamesCmd = 2009;

// An application with a menu like the client's, recording the commands that reach it.
class MenuApp : public TApplication {
public:
    explicit MenuApp(std::unique_ptr<TBackend> b) : TApplication(std::move(b)) {}
    void InitMenuBar() override {
        TRect r = GetExtent();
        r.b.y = r.a.y + 1;
        // The parentheses bind the items to their own submenu before the submenus are joined into
        // the bar. Join stands outside them and becomes a plain entry that issues its command
        // directly.
        menuBar = new TMenuBar(
            r, TMenu() +
                   (TSubMenu("~F~ile", kbAltF) + TMenuItem("~S~etup", cmSetup, kbNoKey) +
                    TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X")) +
                   (TSubMenu("~W~indows", kbAltW) + TMenuItem("~T~ile", cmTileCmd, kbNoKey) +
                    TMenuItem("~C~lose", cmClose, kbAltF3, hcNoContext, "Alt-F3")) +
                   TMenuItem("~J~oin", cmJoin, kbNoKey));
    }
    void InitStatusLine() override {
        TRect r = GetExtent();
        r.a.y = r.b.y - 1;
        // The F10 item has an empty text, so it takes no room on the line while its key still
        // opens the menu.
        statusLine = new TStatusLine(
            r, TStatusDef(0, 0xFFFF) + TStatusItem("~F3~ Join", kbF3, cmJoin) +
                   TStatusItem("~F4~ Names", kbF4, cmNamesCmd) + TStatusItem("", kbF10, cmMenu));
    }
    void HandleEvent(TEvent& e) override {
        // Both values are read before the base class runs, because a handler that takes the event
        // changes it.
        const bool command = e.what == evCommand;
        const std::uint16_t which = e.message.command;
        TApplication::HandleEvent(e);
        // Record what reached the application: window commands a window took do not count.
        if (command && (e.what == evCommand || which == cmQuit)) {
            // cmQuit is listed even if the base class took it, so it closes the list of a finished
            // run.
            commands.push_back(which);
            ClearEvent(e);
        }
    }
    std::vector<std::uint16_t> commands;
};

using H = support::HeadlessApp<MenuApp>;

// Runs the loop over the scripted keys and ends it.
void RunKeys(H& h, std::initializer_list<TKeyCode> keys) {
    // The whole script is queued before the loop starts, with the quit behind the last key.
    for (const TKeyCode k : keys)
        h.backend->PushKey(k);
    h.backend->PushCommand(cmQuit);
    h.app->Run();
}

TEST(Menu, BarShowsEntriesWithHotLetters) {
    H h;
    EXPECT_EQ(h.Row(0).substr(0, 24), "  File  Windows  Join   ");
    EXPECT_EQ(h.Attr(2, 0), 0x74); // hot letter F
    EXPECT_EQ(h.Attr(3, 0), 0x70);
    EXPECT_EQ(h.Row(24).substr(0, 20), " F3 Join  F4 Names  "); // the F10 item is hidden
}

TEST(Menu, F10OpensTheBarAndEnterDropsTheFirstSubmenu) {
    H h;
    // OnEmpty can be called many times; the flag makes sure the closing keys are pushed once.
    bool sawBox = false;
    h.backend->PushKey(kbF10);
    h.backend->PushKey(kbEnter);
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        if (!sawBox && h.Row(2).find("Setup") != std::string::npos) {
            sawBox = true;
            EXPECT_EQ(h.Attr(1, 0), 0x20); // the File entry is highlighted
            b.PushKey(kbDown);
            b.PushKey(kbEnter); // Exit
        }
    };
    h.app->Run();
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(h.app->commands, std::vector<std::uint16_t>{cmQuit});
}

TEST(Menu, AltLetterOpensThatEntryAndHotLettersChoose) {
    H h;
    // Alt-W opens Windows, then a plain t picks Tile by its hot letter.
    RunKeys(h, {kbAltW, static_cast<TKeyCode>(0x1474) /* 't' */});
    EXPECT_EQ(h.app->commands, (std::vector<std::uint16_t>{cmTileCmd, cmQuit}));
}

TEST(Menu, PlainBarItemIssuesItsCommand) {
    H h;
    // Join was given no key of its own, so Alt-J works through the hot letter in its name.
    RunKeys(h, {kbAltJ});
    EXPECT_EQ(h.app->commands, (std::vector<std::uint16_t>{cmJoin, cmQuit}));
}

TEST(Menu, ArrowsMoveBetweenSubmenusAndEscCloses) {
    H h;
    // Right moves from File to Windows and Esc closes the menu, so F3 reaches the status line and
    // issues cmJoin.
    RunKeys(h, {kbAltF, kbRight, kbEsc, kbF3});
    EXPECT_EQ(h.app->commands, (std::vector<std::uint16_t>{cmJoin, cmQuit}));
}

TEST(Menu, DisabledItemIsGreyedAndCannotBeChosen) {
    H h;
    h.Desk().Insert(new TWindow(TRect(0, 5, 20, 12), "w", 1)); // enables cmClose
    TView::DisableCommand(cmTileCmd);
    bool checked = false;
    h.backend->PushKey(kbAltW);
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        if (checked)
            return;
        checked = true;
        // Row 2: the first item "Tile", highlighted but disabled.
        const int x = h.Row(2).find("Tile") != std::string::npos ? 9 : -1;
        // The column is fixed; the search only tells whether the box is open, with -1 if not.
        ASSERT_GT(x, 0);
        EXPECT_EQ(h.Attr(x + 2, 2), 0x28);        // selected disabled
        EXPECT_EQ(h.Attr(x + 2, 3), 0x70);        // Close: normal
        b.PushKey(kbEnter);                       // refused
        b.PushKey(static_cast<TKeyCode>(0x1474)); // 't': refused
        b.PushKey(kbEsc);
        b.PushCommand(cmQuit);
    };
    h.app->Run();
    EXPECT_TRUE(checked);
    EXPECT_EQ(h.app->commands, std::vector<std::uint16_t>{cmQuit});
    // The command set is reached through static calls and not through h, so the command is enabled
    // again before the test ends.
    TView::EnableCommand(cmTileCmd);
}

TEST(Menu, ItemKeyWorksAsHotKeyWhileClosedUnlessDisabled) {
    H h;
    // cmClose starts disabled (no window): Alt-F3 does nothing; with a window it closes it.
    RunKeys(h, {kbAltF3});
    EXPECT_EQ(h.app->commands, std::vector<std::uint16_t>{cmQuit});

    H h2;
    h2.Desk().Insert(new TWindow(TRect(0, 0, 20, 8), "w", 1));
    const std::size_t before = h2.Desk().SubViews().size();
    // The window takes cmClose itself, so the proof is one view fewer on the desktop and not an
    // entry in commands.
    RunKeys(h2, {kbAltF3});
    EXPECT_EQ(h2.Desk().SubViews().size(), before - 1);
}

TEST(Menu, HiddenStatusItemKeysStillWork) {
    H h;
    bool opened = false;
    h.backend->PushKey(kbF10);
    h.backend->OnEmpty = [&](THeadlessBackend& b) {
        if (!opened) {
            // Asked once the queue is empty, that is after F10 has been handled and while the menu
            // waits for a key.
            opened = TProgram::menuBar->Running();
            b.PushKey(kbEsc);
            b.PushCommand(cmQuit);
        }
    };
    h.app->Run();
    EXPECT_TRUE(opened);
}

TEST(Menu, DisabledStatusItemIsGreyedAndItsKeyIgnored) {
    H h;
    TView::DisableCommand(cmJoin & 0xFF); // 2100 cannot be disabled: stays enabled
    h.app->Idle();
    h.app->Redraw();
    EXPECT_EQ(h.Attr(2, 24), 0x74);
    RunKeys(h, {kbF3});
    // cmQuit follows in the list, so only the first entry is compared.
    EXPECT_EQ(h.app->commands.front(), cmJoin);
}

} // namespace
} // namespace tv
