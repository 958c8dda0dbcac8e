#include "app/IrcApp.h"

#include "app/Arguments.h"
#include "app/LoginNames.h"
#include "app/ParamLocation.h"
#include "app/Params.h"
#include "app/PortCheck.h"
#include "app/SetupDialog.h"
#include "irc/ClientConfig.h"
#include "irc/IrcLine.h"
#include "irc/Outgoing.h"
#include "irc/Settings.h"
#include "net/HostAddress.h"
#include "net/Resolver.h"
#include "net/SocketDriver.h"
#include "tv/Commands.h"
#include "tv/Desktop.h"
#include "tv/MsgBox.h"
#include "windows/SessionWindow.h"

namespace app {
namespace {

// 0x03 centres a line of static text; CR breaks the line.
constexpr std::string_view BannerText = "\x03"
                                        "Zendrel IRC 1.00 Rev A for Zendrel TCP\r\r\x03"
                                        "A text-mode IRC client for Linux terminals";

} // namespace

void TIrcApp::Startup() {
    const tv::TRect screen = GetExtent();
    tv::MessageBoxRect(tv::TRect(5, 5, screen.b.x - 5, screen.b.y - 5), BannerText,
                       tv::mfInformation | tv::mfOKButton);

    LocateParams();
    // An unreadable file is not a missing one: the user is told before the setup dialog opens.
    if (const std::string problem = LoadParams(); !problem.empty())
        tv::MessageBox(problem, tv::mfError | tv::mfOKButton);
    // The command line counts before the question whether setup is needed, so that a server
    // named there is enough; the dialog, when it still opens, shows these values. They are
    // used for this run only: only the dialog's Ok saves anything.
    ApplyCommandLine();
    if (irc::IrcHost.empty())
        SetupDialog();
    CleanLoginNames();
    StartLogging();

    // A port that is not a number from 1 to 65535 is refused rather than dialled as whatever
    // its digits wrap to.
    const std::string portProblem = PortProblem(irc::IrcHost.view());
    // The window comes first, so that it shows how the connection is coming along.
    OpenSessionWindowAtStart();
    started_ = true;
    if (portProblem.empty())
        StartConnecting(true);
    else
        irc::ShowText("", "",
                      "Error - cannot connect to " + irc::IrcHost.str() + ": " + portProblem);
}

void TIrcApp::ShowOpenReport(const std::vector<std::string>& held,
                             const std::vector<std::string>& attempts) {
    for (const std::string& line : held)
        irc::ShowText("", "", line);
    for (const std::string& line : attempts)
        irc::ShowText("", "", line);
    // A refused certificate would otherwise look like any unreachable server.
    if (!Connected && driver_ && !driver_->LastOpenError().empty())
        irc::ShowText("", "", driver_->LastOpenError());
}

void TIrcApp::ApplyCommandLine() {
    if (const base::String nick = NthArgument(1); !nick.empty())
        irc::NickName = nick;
    if (const base::String host = NthArgument(2); !host.empty())
        irc::IrcHost = host;
}

void TIrcApp::OpenSessionWindowAtStart() {
    tv::TRect r = deskTop->GetExtent();
    r.b.y = (r.a.y + r.b.y) / 2;
    auto* w = new windows::TSessionWindow(r, "IRC session", "");
    w->Options |= tv::ofTileable;
    deskTop->Insert(w);
}

} // namespace app
