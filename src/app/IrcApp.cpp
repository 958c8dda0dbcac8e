#include "app/IrcApp.h"

#include "app/ClockGadget.h"
#include "app/Commands.h"
#include "app/ConnectReport.h"
#include "app/HeapGadget.h"
#include "irc/DesktopPort.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "net/AddressOrder.h"
#include "net/Resolver.h"
#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/CommandShell.h"
#include "platform/Console.h"
#include "tv/Desktop.h"
#include "tv/MsgBox.h"
#include "windows/SessionRoutes.h"
#include "windows/SessionWindow.h"

#include <algorithm>

namespace app {
namespace {

// A lost server connection ends the program, as the quit command would.
void QuitOnConnectionEnd() {
    if (tv::TProgram::deskTop)
        tv::TProgram::deskTop->PutEvent(tv::TEvent::Command(tv::cmQuit));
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
      desktopPort_(std::make_unique<windows::TSessionRoutes>(QuitOnConnectionEnd)) {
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
}

TIrcApp::~TIrcApp() {
    if (&irc::desktopPort() == desktopPort_.get())
        irc::installDesktopPort(nullptr);
}

void TIrcApp::Idle() {
    tv::TApplication::Idle();
    Clock->Update();
    Heap->Update();
    UpdateTileCommands();
    if (Connected) {
        irc::ReceiveStep();
        StopWatchingWhenGone();
        // What the last wait saw of the socket holds for this pass only; by the next one more
        // may have come, and while lines stream in the socket is asked again.
        if (driver_)
            driver_->NoteReadable(irc::IrcSocket.Handle, true);
    }
    windows::WakeDueWindows();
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

int TIrcApp::IdleTimeoutMs() {
    const int clockMs = TClockGadget::MsToNextSecond();
    const int namesMs = windows::NamesDeadlineTimeoutMs();
    return namesMs < 0 ? clockMs : std::min(clockMs, namesMs);
}

void TIrcApp::OutOfMemory() {
    tv::MessageBox("Not enough memory available to complete operation.",
                   tv::mfError | tv::mfOKButton);
}

void TIrcApp::DosShell() {
    Suspend();
    platform::console().Write("Type EXIT to return...");
    platform::RunCommandInterpreter();
    Resume();
    Redraw();
}

void TIrcApp::SwitchVideoMode() {
    SetScreenMode(screenMode ^ tv::smFont8x8);
}

std::vector<std::string> TIrcApp::OpenConnection(bool tls) {
    std::uint8_t options = 0;
    if (tls) {
        options = net::OpenTls;
        if (driver_)
            driver_->ExpectTlsHost(net::HostOfHostPort(irc::IrcHost).str());
    }
    std::vector<std::string> report;
    const std::vector<net::HostAddress>& addrs = irc::ServerAddrs;
    if (addrs.size() <= 1 && (addrs.empty() || !addrs.front().IsV6())) {
        // One IPv4 address, or none found, opens as it always has.
        const net::IpAddress addr = addrs.empty() ? net::IpAddress{} : addrs.front().Ipv4();
        Connected = net::TcpOpen(addr, 0, irc::ServerPort, options, irc::IrcSocket);
    } else {
        net::TDriverAddressList list = net::TDriverAddressList::Of(net::AlternateFamilies(addrs));
        Connected = net::TcpOpenList(list, 0, irc::ServerPort, options, irc::IrcSocket);
        report = ConnectReport(list, irc::ServerPort);
    }
    if (Connected && driver_) {
        watchedFd_ = driver_->Descriptor(irc::IrcSocket.Handle);
        if (watchedFd_ >= 0)
            WatchDescriptor(watchedFd_);
    }
    return report;
}

} // namespace app
