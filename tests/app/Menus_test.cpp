/*
 * Holds the menu bar, the status line and the command numbers to fixed tables, and sends two
 * shortcuts through the real event loop. The table tests flatten what the views hold into plain
 * rows and compare whole vectors, so a missing, added, moved or changed entry fails. The stream
 * operators make the rows readable in a failure message. The number test compares constants and
 * needs no application.
 */
#include "AppFixture.h"

#include "app/Commands.h"
#include "tv/Menu.h"
#include "tv/MenuBar.h"
#include "tv/StatusLine.h"

#include <string>
#include <vector>

namespace {

// One row of the menu bar as the user sees it: the bar entry, the item, its key text, key and
// command. A plain item on the bar has an empty item text.
struct MenuRow {
    // Texts keep their tildes, which enclose the highlighted part: "E~x~it" is picked with x.
    std::string bar;
    std::string item;
    std::string keyText;
    tv::TKeyCode key;
    std::uint16_t command;

    // Compares all five members, and the comparison of the vectors is built on it.
    bool operator==(const MenuRow&) const = default;
};

// GoogleTest finds this operator through the namespace of MenuRow, so it has to stay beside the
// struct. Without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const MenuRow& r) {
    return os << r.bar << " | " << r.item << " | " << r.keyText << " | " << r.key << " | "
              << r.command;
}

struct StatusRow {
    // Empty for an item that is not drawn but still ties its key to a command.
    std::string text;
    tv::TKeyCode key;
    std::uint16_t command;

    bool operator==(const StatusRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StatusRow& r) {
    return os << r.text << " | " << r.key << " | " << r.command;
}

using MenuTest = AppTest;

TEST_F(MenuTest, TheMenuBarHoldsEveryEntryWithItsTextKeyAndCommand) {
    const std::vector<MenuRow> expected = {
        {"~F~ile", "~S~etup", "", tv::kbNoKey, app::cmSetup},
        {"~F~ile", "~D~OS shell", "", tv::kbNoKey, app::cmDosShell},
        {"~F~ile", "E~x~it", "Alt-X", tv::kbAltX, tv::cmQuit},
        {"~W~indows", "~V~ideo mode", "", tv::kbNoKey, app::cmVideoMode},
        {"~W~indows", "~R~esize/move", "Ctrl-F5", tv::kbCtrlF5, tv::cmResize},
        {"~W~indows", "~Z~oom", "F5", tv::kbF5, tv::cmZoom},
        {"~W~indows", "~N~ext", "F6", tv::kbF6, tv::cmNext},
        {"~W~indows", "~C~lose", "Alt-F3", tv::kbAltF3, tv::cmClose},
        {"~W~indows", "~T~ile", "", tv::kbNoKey, tv::cmTile},
        {"~W~indows", "C~a~scade", "", tv::kbNoKey, tv::cmCascade},
        {"~W~indows", "~F~ind", "Ctrl-F", tv::kbCtrlF, app::cmFind},
        {"~J~oin", "", "", tv::kbNoKey, app::cmJoin},
        {"~Q~uery", "", "", tv::kbNoKey, app::cmQuery},
        {"~S~pecial", "~N~ick", "", tv::kbNoKey, app::cmNick},
        {"~S~pecial", "~M~ode", "", tv::kbNoKey, app::cmMode},
        {"~S~pecial", "~I~nvite", "", tv::kbNoKey, app::cmInvite},
        {"~S~pecial", "~T~opic", "", tv::kbNoKey, app::cmTopic},
        {"~S~pecial", "~K~ick", "", tv::kbNoKey, app::cmKick},
        {"~S~pecial", "In~V~ite only channel", "", tv::kbNoKey, app::cmInviteOnly},
        {"~S~pecial", "~D~ebug", "", tv::kbNoKey, app::cmDebug},
    };
    std::vector<MenuRow> shown;
    ASSERT_NE(tv::TProgram::menuBar, nullptr);
    EXPECT_EQ(tv::TProgram::menuBar->GetBounds(), tv::TRect(0, 0, 80, 1));
    // Walks the bar in its order. An entry with a submenu gives one row for each item, so "~F~ile"
    // gives three; a plain entry such as "~J~oin" gives a single row of its own.
    for (const tv::TMenuItem& entry : tv::TProgram::menuBar->Menu->Items) {
        EXPECT_FALSE(entry.IsSeparator());
        EXPECT_EQ(entry.HelpCtx, tv::hcNoContext) << entry.Name;
        if (!entry.IsSubMenu()) {
            shown.push_back({entry.Name, "", entry.Param, entry.KeyCode, entry.Command});
            // A plain entry has no submenu to walk, so the code below must not be reached for it.
            continue;
        }
        // An entry that opens a submenu has no shortcut of its own. This is checked here because
        // its key does not get into the rows.
        EXPECT_EQ(entry.KeyCode, tv::kbNoKey) << entry.Name;
        for (const tv::TMenuItem& item : entry.SubMenu->Items) {
            EXPECT_FALSE(item.IsSeparator()) << entry.Name;
            EXPECT_EQ(item.HelpCtx, tv::hcNoContext) << item.Name;
            shown.push_back({entry.Name, item.Name, item.Param, item.KeyCode, item.Command});
        }
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(MenuTest, TheStatusLineShowsFourKeysAndHidesF10AndCtrlF5) {
    const std::vector<StatusRow> expected = {
        {"~F3~ Join", tv::kbF3, app::cmJoin},
        {"~F4~ Names", tv::kbF4, app::cmNames},
        {"~Alt-F3~ Close", tv::kbAltF3, tv::cmClose},
        {"~F5~ Zoom", tv::kbF5, tv::cmZoom},
        {"", tv::kbF10, tv::cmMenu},
        {"", tv::kbCtrlF5, tv::cmResize},
    };
    ASSERT_NE(tv::TProgram::statusLine, nullptr);
    EXPECT_EQ(tv::TProgram::statusLine->GetBounds(), tv::TRect(0, 24, 80, 25));
    const std::vector<tv::TStatusDef>& defs = tv::TProgram::statusLine->Defs;
    // The checks below read defs[0], so the test has to stop if the list is empty.
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].Min, 0);
    // From 0 to 0xFFFF is the whole range of a 16-bit help context, so this one definition applies
    // whichever view has the focus.
    EXPECT_EQ(defs[0].Max, 0xFFFF);
    std::vector<StatusRow> shown;
    for (const tv::TStatusItem& item : defs[0].Items)
        shown.push_back({item.Text, item.KeyCode, item.Command});
    EXPECT_EQ(shown, expected);

    app->Idle();
    app->Redraw();
    // The two items without text take no columns. The others are drawn with a blank on either
    // side, which makes 9 + 10 + 14 + 9 = 42 characters.
    EXPECT_EQ(Row(24).substr(0, 42), " F3 Join  F4 Names  Alt-F3 Close  F5 Zoom ");
}

// F3 on the status line and Alt-X from the menu reach the application through its event loop.
TEST_F(MenuTest, StatusAndMenuKeysRunTheirCommands) {
    std::vector<std::string> screens;
    // Queued before Run, which blocks until the application quits. Later keys come from the
    // callback, called when no key is left.
    backend->PushKey(tv::kbF3);
    backend->OnEmpty = [&](tv::THeadlessBackend& b) {
        screens.push_back(ScreenText());
        // The screen has already been added, so a size of 1 means the first call, with the join
        // prompt open: Esc closes it. Every later call sends Alt-X, which ends Run.
        b.PushKey(screens.size() == 1 ? tv::kbEsc : tv::kbAltX);
    };
    app->Run();
    backend->OnEmpty = nullptr;
    // At least two and not exactly two, as the callback may be called again before the application
    // quits.
    ASSERT_GE(screens.size(), 2u);
    EXPECT_NE(screens[0].find("Enter channel to join"), std::string::npos) << screens[0];
    // The second screen shows that Esc closed the prompt before Alt-X was sent.
    EXPECT_EQ(screens[1].find("Enter channel to join"), std::string::npos) << screens[1];
}

// The user's commands have the numbers the rest of the program and its windows rely on.
TEST(CommandNumbers, AreTheProgramsOwn) {
    // Numbers up to 26 belong to the tv library's commands; those of the application start at
    // 1009. A command added to the application needs a number that is not in use here.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> numbers = {
        {tv::cmQuit, 1},           {tv::cmMenu, 3},      {tv::cmClose, 4},
        {tv::cmZoom, 5},           {tv::cmResize, 6},    {tv::cmNext, 7},
        {tv::cmTile, 25},          {tv::cmCascade, 26},  {app::cmDosShell, 1009},
        {app::cmNames, 2009},      {app::cmJoin, 2100},  {app::cmQuery, 2101},
        {app::cmNick, 2102},       {app::cmDebug, 2103}, {app::cmVideoMode, 2104},
        {app::cmKick, 2105},       {app::cmMode, 2106},  {app::cmInvite, 2107},
        {app::cmInviteOnly, 2108}, {app::cmTopic, 2109}, {app::cmSetup, 2110},
    };
    // EXPECT goes on after a failure, so one run reports every number that differs.
    for (const auto& [command, number] : numbers)
        EXPECT_EQ(command, number);
}

} // namespace
