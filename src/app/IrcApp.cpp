#include "app/IrcApp.h"

#include "app/ActivityGadget.h"
#include "app/ClientCertificate.h"
#include "app/ClockGadget.h"
#include "app/Commands.h"
#include "app/ConnectReport.h"
#include "app/HeapGadget.h"
#include "app/PortCheck.h"
#include "base/TextUtil.h"
#include "irc/ClientConfig.h"
#include "irc/DesktopPort.h"
#include "irc/Dispatch.h"
#include "irc/HeldInput.h"
#include "irc/IrcLine.h"
#include "irc/Link.h"
#include "irc/Outgoing.h"
#include "irc/SessionState.h"
#include "irc/Settings.h"
#include "logbook/LogBook.h"
#include "net/AddressOrder.h"
#include "net/Resolver.h"
#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/Clock.h"
#include "platform/CommandShell.h"
#include "platform/Console.h"
#include "tv/Collection.h"
#include "tv/Desktop.h"
#include "tv/ListBox.h"
#include "tv/MsgBox.h"
#include "windows/NamesCollection.h"
#include "windows/SessionRoutes.h"
#include "windows/SessionWindow.h"

#include <algorithm>
#include <utility>

namespace app {
namespace {

// A lost server connection that is not opened again ends the program, as the quit command
// would.
void QuitOnConnectionEnd() {
    if (tv::TProgram::deskTop)
        tv::TProgram::deskTop->PutEvent(tv::TEvent::Command(tv::cmQuit));
}

// The user's QUIT, or reconnecting turned off in zirc.conf: an end is the end of the program.
bool EndsTheProgram() {
    return irc::Link.userQuit || !irc::Config.reconnect;
}

// How often an attempt to connect that gives nothing to wait on is moved on.
constexpr int ConnectSliceMs = 50;

std::int64_t NowMs() {
    return platform::clock().MonotonicMs();
}

} // namespace

TAfterScreen::~TAfterScreen() {
    for (const std::string& line : heldMessages_)
        platform::console().WriteLine(line);
    if (Connected)
        net::TcpClose(irc::IrcSocket);
}

TIrcApp::TIrcApp(std::unique_ptr<tv::TBackend> backend, net::SocketDriver* driver)
    : tv::TApplication(std::move(backend)), driver_(driver),
      desktopPort_(std::make_unique<windows::TSessionRoutes>([this] {
          if (EndsTheProgram())
              QuitOnConnectionEnd();
          else
              connectionEnded_ = true;
      })) {
    irc::installDesktopPort(desktopPort_.get());
    InitViews();
    Connected = false;
    const tv::TRect r = GetExtent();
    const int w = r.b.x, h = r.b.y;

    // The gadgets follow the right edge as well, because a terminal's width can change.
    Clock = new TClockGadget(tv::TRect(w - 9, 0, w, 1));
    Clock->GrowMode = tv::gfGrowLoX | tv::gfGrowHiX;
    Insert(Clock);

    Heap = new THeapGadget(tv::TRect(w - 10, h - 1, w - 1, h));
    Heap->GrowMode = tv::gfGrowLoY | tv::gfGrowHiY | tv::gfGrowLoX | tv::gfGrowHiX;
    Insert(Heap);

    // Empty at first; it grows leftwards from one column short of the heap figure.
    Activity = new TActivityGadget(tv::TRect(w - 11, h - 1, w - 11, h));
    Activity->GrowMode = Heap->GrowMode;
    Insert(Activity);
}

TIrcApp::~TIrcApp() {
    if (&irc::desktopPort() == desktopPort_.get())
        irc::installDesktopPort(nullptr);
    if (logBook_ && logbook::logBook() == logBook_.get())
        logbook::installLogBook(nullptr);
    logBook_.reset();
}

void TIrcApp::StartLogging() {
    if (!irc::Config.logging)
        return;
    const std::string folder =
        irc::Config.logFolder.empty() ? logbook::DefaultLogFolder() : irc::Config.logFolder;
    logBook_ =
        std::make_unique<logbook::TLogBook>(folder, net::HostOfHostPort(irc::IrcHost).view());
    logbook::installLogBook(logBook_.get());
}

void TIrcApp::ReportLogProblem() {
    if (!logBook_)
        return;
    if (const std::string problem = logBook_->TakeProblem(); !problem.empty())
        irc::ShowText("", "-- ", "Logging: " + problem);
}

void TIrcApp::Idle() {
    tv::TApplication::Idle();
    Clock->Update();
    Heap->Update();
    UpdateTileCommands();
    if (Connected) {
        irc::ReceiveStep();
        const std::int64_t now = NowMs();
        irc::SendStep(now);
        irc::WatchSilence(now);
        StopWatchingWhenGone();
        // What the last wait saw of the socket holds for this pass only; by the next one more
        // may have come, and while lines stream in the socket is asked again.
        if (driver_)
            driver_->NoteReadable(irc::IrcSocket.Handle, true);
        if (std::exchange(connectionEnded_, false))
            ConnectionLost();
    } else if (connect_) {
        StepConnecting();
    } else if (reconnect_.Planned()) {
        // A QUIT typed while no server listens has nobody to wait for.
        if (irc::Link.userQuit)
            QuitOnConnectionEnd();
        else if (reconnect_.Due(NowMs()))
            Reconnect();
    }
    waitingMarks_.Update();
    windows::WakeDueWindows();
    ReportLogProblem();
    Activity->Update();
}

void TIrcApp::UpdateTileCommands() {
    const bool tileable = deskTop->FirstThat([](tv::TView* v) {
        return (v->Options & tv::ofTileable) != 0;
    }) != nullptr;
    // Only a change is passed on, so an idle pass does not announce a new command set.
    if (tileable == (CommandEnabled(tv::cmTile) && CommandEnabled(tv::cmCascade)))
        return;
    if (tileable)
        EnableCommands({tv::cmTile, tv::cmCascade});
    else
        DisableCommands({tv::cmTile, tv::cmCascade});
}

// A socket the peer has closed stays readable for ever; once the connection is gone the loop
// stops waiting on it, so that it does not spin while the quit command is on its way.
void TIrcApp::StopWatchingWhenGone() {
    if (watchedFd_ < 0 || irc::ReceiveDataWaiting() || net::TcpAlive(irc::IrcSocket))
        return;
    UnwatchDescriptor(watchedFd_);
    watchedFd_ = -1;
}

bool TIrcApp::HasPendingWork() {
    return Connected && irc::ReceiveDataWaiting();
}

// The receive step asks the driver's status several times a pass; after a wait that found the
// socket quiet, the driver answers from its buffer instead of asking the socket again.
void TIrcApp::DescriptorPolled(int fd, bool readable) {
    if (driver_ && fd == watchedFd_)
        driver_->NoteReadable(irc::IrcSocket.Handle, readable);
}

short TIrcApp::WatchedEvents(int fd) {
    if (driver_ && fd == watchedFd_)
        return driver_->WaitEvents(irc::IrcSocket.Handle);
    for (const pollfd& p : connectWaits_)
        if (p.fd == fd)
            return p.events;
    return tv::TApplication::WatchedEvents(fd);
}

int TIrcApp::IdleTimeoutMs() {
    int due = TClockGadget::MsToNextSecond();
    if (connect_) {
        const std::int64_t wake = connect_->WakeMs();
        // With nothing to wait on (a driver without descriptors) the attempt is asked often.
        if (wake != net::TStepped::NoWake)
            due = std::min<int>(due, static_cast<int>(std::clamp<std::int64_t>(
                                         wake - NowMs(), 0, std::int64_t{1} << 30)));
        else if (connectWaits_.empty())
            due = std::min(due, ConnectSliceMs);
    }
    const int more[] = {windows::NamesDeadlineTimeoutMs(),
                        Connected ? irc::LinkTimeoutMs() : reconnect_.MsUntilDue(NowMs())};
    for (const int ms : more)
        if (ms >= 0)
            due = std::min(due, ms);
    return due;
}

void TIrcApp::OutOfMemory() {
    tv::MessageBox("Not enough memory available to complete operation.",
                   tv::mfError | tv::mfOKButton);
}

void TIrcApp::DosShell() {
    Suspend();
    platform::console().Write("Type EXIT to return...");
    if (Connected)
        irc::HeldInput.Begin(irc::ReceiveLineUnfinished());
    platform::RunCommandInterpreter([this] { return ShellPass(); }, watchedFd_);
    Resume();
    Redraw();
}

// While the shell has the terminal the connection is kept alive: PINGs answered, queued lines
// sent; the other lines wait for the return. Nothing here may draw.
bool TIrcApp::ShellPass() {
    if (!Connected || irc::Link.Lost())
        return false;
    // The last wait of the event loop may have found the socket quiet; it has been a while.
    if (driver_)
        driver_->NoteReadable(irc::IrcSocket.Handle, true);
    const bool alive = irc::HeldInput.ReadArrived();
    irc::SendStep();
    irc::WatchSilence();
    return alive && !irc::Link.Lost();
}

void TIrcApp::SwitchVideoMode() {
    SetScreenMode(screenMode ^ tv::smFont8x8);
}

void TIrcApp::StartConnecting(bool atStart) {
    connectAtStart_ = atStart;
    connect_ = std::make_unique<TServerConnect>(driver_);
    StepConnecting();
}

void TIrcApp::StepConnecting() {
    if (connect_->Step())
        ConnectingOver();
    else
        WatchConnecting();
}

void TIrcApp::WatchConnecting() {
    std::vector<pollfd> wants;
    if (connect_)
        connect_->Wants(wants);
    for (const pollfd& p : connectWaits_)
        UnwatchDescriptor(p.fd);
    connectWaits_ = std::move(wants);
    for (const pollfd& p : connectWaits_)
        WatchDescriptor(p.fd);
}

void TIrcApp::ConnectingOver() {
    const std::unique_ptr<TServerConnect> over = std::move(connect_);
    WatchConnecting();
    Connected = over->Connected();
    irc::Link.Restart(NowMs());
    connectedAtMs_ = NowMs();
    if (Connected)
        ConnectionOpened();
    if (connectAtStart_) {
        // The look-up's messages of the start are also written out at the end.
        heldMessages_ = over->LookUpLines();
        ShowOpenReport(heldMessages_, over->Report());
    } else {
        ShowOpenReport(over->LookUpLines(), over->Report());
    }
    if (Connected) {
        irc::ShowText("", "", "-- Connected");
        if (!connectAtStart_)
            irc::ResetReceiveState();
        irc::SendLogin();
        if (!connectAtStart_)
            irc::SendRejoin(OpenChannels());
    } else if (!connectAtStart_ || (!irc::IrcHost.empty() && irc::Config.reconnect)) {
        // A server that is down at start is tried again as one lost later would be.
        ScheduleReconnect();
    }
}

void TIrcApp::ConnectionOpened() {
    if (!driver_)
        return;
    watchedFd_ = driver_->Descriptor(irc::IrcSocket.Handle);
    if (watchedFd_ >= 0)
        WatchDescriptor(watchedFd_);
}

void TIrcApp::ConnectionLost() {
    DropConnection();
    // A connection that stood for a while was no failed attempt: the pauses start again.
    if (NowMs() - connectedAtMs_ >= 60'000)
        reconnect_.Succeeded();
    ScheduleReconnect();
}

void TIrcApp::DropConnection() {
    if (watchedFd_ >= 0)
        UnwatchDescriptor(watchedFd_);
    watchedFd_ = -1;
    if (Connected)
        net::TcpClose(irc::IrcSocket);
    Connected = false;
    connectionEnded_ = false;
    // The lists fill again from the server's replies to the joins of the next connection,
    // and what the server said of this session (its welcome, features, members) is forgotten.
    irc::ResetSessionState();
    deskTop->ForEach([](tv::TView* v) {
        if (auto* w = dynamic_cast<windows::TSessionWindow*>(v); w && w->NamesList)
            w->NamesList->NewList(new windows::TNamesCollection());
    });
}

void TIrcApp::ScheduleReconnect() {
    const std::int64_t pause = reconnect_.Schedule(NowMs());
    irc::ShowText("", "",
                  "-- Reconnecting in " + std::to_string((pause + 500) / 1000) +
                      " s (Alt-X to quit)");
}

void TIrcApp::Reconnect() {
    if (connect_)
        return;
    reconnect_.Begin();
    if (const std::string problem = PortProblem(irc::IrcHost.view()); !problem.empty()) {
        irc::ShowText("", "", "Error - cannot connect to " + irc::IrcHost.str() + ": " + problem);
        return;
    }
    StartConnecting(false);
}

void TIrcApp::ChangeServer() {
    irc::ShowText("", "", "-- Changing server to " + irc::IrcHost.str());
    if (Connected)
        irc::SendQuit();
    irc::SendStep();
    DropConnection();
    reconnect_.Succeeded();
    Reconnect();
}

std::vector<std::string> TIrcApp::OpenChannels() const {
    std::vector<std::string> found;
    deskTop->ForEach([&found](tv::TView* v) {
        if (auto* w = dynamic_cast<windows::TSessionWindow*>(v); w && w->IsChannel())
            found.push_back(w->Name.str());
    });
    // The desktop lists the front-most first; joining from the back keeps the order of opening.
    std::vector<std::string> channels;
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (std::none_of(channels.begin(), channels.end(),
                         [&](const std::string& c) { return base::SameName(c, *it); }))
            channels.push_back(*it);
    return channels;
}

} // namespace app
