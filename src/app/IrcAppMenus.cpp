/*
 * Builds the menu bar and the status line and carries out the commands they raise. Menu items and
 * status keys hold only a command number, so one command can have several triggers: F3 and the
 * Join item both raise cmJoin. HandleEvent lets the base application see each event first, then
 * runs the dialog or action for the commands listed in its switch. Commands without a case there,
 * such as cmFind or cmNames, pass through uncleared.
 */
#include "app/IrcApp.h"

#include "app/Commands.h"
#include "app/SetupDialog.h"
#include "app/UserDialogs.h"
#include "base/TextUtil.h"
#include "irc/Settings.h"
#include "tv/MenuBar.h"
#include "tv/StatusLine.h"
#include "windows/Activity.h"
#include "windows/SessionWindow.h"

namespace app {

using tv::TMenu;
using tv::TMenuItem;
using tv::TStatusDef;
using tv::TStatusItem;
using tv::TSubMenu;

void TIrcApp::InitMenuBar() {
    tv::TRect r = GetExtent();
    // The bottom edge of a rectangle is exclusive, so b.y = a.y + 1 leaves exactly the top row.
    r.b.y = r.a.y + 1;
    // The parentheses decide the nesting: items added inside them belong to that submenu, while
    // Join and Query are added to the bar itself. The last string of an item is only the shown key
    // name, so it must be changed together with the key code.
    menuBar = new tv::TMenuBar(
        r,
        TMenu() +
            (TSubMenu("~F~ile", tv::kbNoKey) + TMenuItem("~S~etup", cmSetup, tv::kbNoKey) +
             TMenuItem("~D~OS shell", cmDosShell, tv::kbNoKey) +
             TMenuItem("E~x~it", tv::cmQuit, tv::kbAltX, tv::hcNoContext, "Alt-X")) +
            (TSubMenu("~W~indows", tv::kbNoKey) +
             TMenuItem("~V~ideo mode", cmVideoMode, tv::kbNoKey) +
             TMenuItem("~R~esize/move", tv::cmResize, tv::kbCtrlF5, tv::hcNoContext, "Ctrl-F5") +
             TMenuItem("~Z~oom", tv::cmZoom, tv::kbF5, tv::hcNoContext, "F5") +
             TMenuItem("~N~ext", tv::cmNext, tv::kbF6, tv::hcNoContext, "F6") +
             TMenuItem("~C~lose", tv::cmClose, tv::kbAltF3, tv::hcNoContext, "Alt-F3") +
             TMenuItem("~T~ile", tv::cmTile, tv::kbNoKey) +
             TMenuItem("C~a~scade", tv::cmCascade, tv::kbNoKey) +
             TMenuItem("~F~ind", cmFind, tv::kbCtrlF, tv::hcNoContext, "Ctrl-F")) +
            TMenuItem("~J~oin", cmJoin, tv::kbNoKey) + TMenuItem("~Q~uery", cmQuery, tv::kbNoKey) +
            (TSubMenu("~S~pecial", tv::kbNoKey) + TMenuItem("~N~ick", cmNick, tv::kbNoKey) +
             TMenuItem("~M~ode", cmMode, tv::kbNoKey) +
             TMenuItem("~I~nvite", cmInvite, tv::kbNoKey) +
             TMenuItem("~T~opic", cmTopic, tv::kbNoKey) + TMenuItem("~K~ick", cmKick, tv::kbNoKey) +
             TMenuItem("In~V~ite only channel", cmInviteOnly, tv::kbNoKey) +
             TMenuItem("~D~ebug", cmDebug, tv::kbNoKey)));
}

void TIrcApp::InitStatusLine() {
    tv::TRect r = GetExtent();
    // Keeps the bottom row only: on a 25-row screen a.y becomes 24 and b.y stays 25.
    r.a.y = r.b.y - 1;
    // The last keys have no text: they work everywhere without being shown.
    statusLine =
        new tv::TStatusLine(r, TStatusDef(0, 0xFFFF) + TStatusItem("~F3~ Join", tv::kbF3, cmJoin) +
                                   TStatusItem("~F4~ Names", tv::kbF4, cmNames) +
                                   TStatusItem("~Alt-F3~ Close", tv::kbAltF3, tv::cmClose) +
                                   TStatusItem("~F5~ Zoom", tv::kbF5, tv::cmZoom) +
                                   TStatusItem("", tv::kbF10, tv::cmMenu) +
                                   TStatusItem("", tv::kbCtrlF5, tv::cmResize) +
                                   TStatusItem("", tv::kbAltA, cmNextActivity));
}

void TIrcApp::HandleEvent(tv::TEvent& event) {
    tv::TApplication::HandleEvent(event);
    // An event the base class has already handled and cleared is no longer a command and stops
    // here.
    if (event.what != tv::evCommand)
        return;
    switch (event.message.command) {
    case tv::cmTile:
        Tile();
        break;
    case tv::cmCascade:
        Cascade();
        break;
    case cmDosShell:
        DosShell();
        break;
    case cmJoin:
        JoinDialog();
        break;
    case cmQuery:
        QueryDialog();
        break;
    case cmNick:
        NickDialog();
        break;
    case cmDebug:
        irc::DebugMode = !irc::DebugMode;
        break;
    case cmVideoMode:
        SwitchVideoMode();
        break;
    case cmInviteOnly:
        InviteOnlyDialog();
        break;
    case cmSetup: {
        // A copy taken before the dialog, which can change irc::IrcHost; without it there would be
        // nothing to compare the new host with.
        const base::String host = irc::IrcHost;
        SetupDialog(Connected);
        // Chosen while a connection is being opened, the new host serves the next attempt.
        if (started_ && !connect_ && !irc::IrcHost.empty() &&
            !base::SameName(host.view(), irc::IrcHost.view()))
            ChangeServer();
        break;
    }
    case cmNextActivity:
        // Without a window to show, the key does nothing, but the event still counts as handled.
        if (windows::TSessionWindow* window = windows::MostPressingWindow())
            window->Select();
        break;
    default:
        // Returns rather than breaks, so that an unknown command is not cleared below.
        return;
    }
    ClearEvent(event);
}

} // namespace app
