#pragma once

#include "app/ReconnectPlan.h"
#include "app/ServerConnect.h"
#include "app/WaitingMarks.h"
#include "tv/Application.h"

#include <cstdint>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

namespace irc {
class TDesktopPort;
}
namespace logbook {
class TLogBook;
}
namespace net {
class SocketDriver;
}

namespace app {

class TActivityGadget;
class TClockGadget;
class THeapGadget;

// What happens once the framework has handed the screen back: the console messages held
// while the screen was taken are written out, then the server connection is closed. It is the
// application's first base class so that its destructor runs after the framework's.
class TAfterScreen {
public:
    TAfterScreen() = default;
    ~TAfterScreen();
    TAfterScreen(const TAfterScreen&) = delete;
    TAfterScreen& operator=(const TAfterScreen&) = delete;

    // True while a connection to the IRC server is open: from a successful open until it is lost
    // or given up for another.
    bool Connected = false;

protected:
    std::vector<std::string> heldMessages_;
};

// The application: menus, status line, the gadgets, the idle routine that drives all
// network reception, and the application-wide commands.
class TIrcApp : public TAfterScreen, public tv::TApplication {
public:
    // Builds the framework's views and the gadgets. `driver`, when given, tells the event loop
    // which socket to wait on, learns the host an encrypted connection must prove, and tells
    // why such a connection failed.
    explicit TIrcApp(std::unique_ptr<tv::TBackend> backend, net::SocketDriver* driver = nullptr);
    ~TIrcApp() override;
    TIrcApp(const TIrcApp&) = delete;
    TIrcApp& operator=(const TIrcApp&) = delete;

    // The start-up sequence: banner, settings, setup dialog, connection and login.
    void Startup();

    void HandleEvent(tv::TEvent& event) override;
    void Idle() override;
    void InitMenuBar() override;
    void InitStatusLine() override;
    void OutOfMemory() override;
    int IdleTimeoutMs() override;
    bool HasPendingWork() override;
    void DescriptorPolled(int fd, bool readable) override;
    short WatchedEvents(int fd) override;

    // Setup's Ok named another server: the connection moves to it, with the channels.
    void ChangeServer();

    void DosShell();
    void SwitchVideoMode();

    TClockGadget* Clock = nullptr;
    THeapGadget* Heap = nullptr;
    TActivityGadget* Activity = nullptr;

private:
    // The nick and the server named on the command line replace the loaded ones.
    void ApplyCommandLine();
    // Starts connecting to the server of the settings; the idle passes move it on, and the
    // event loop serves the screen and the keys meanwhile (a quit ends it and the program at
    // once). `atStart`: the first attempt of the run, whose look-up messages are also written
    // out when the program ends.
    void StartConnecting(bool atStart);
    void StepConnecting();
    // The descriptors the attempt waits on are watched by the event loop.
    void WatchConnecting();
    void ConnectingOver();
    // The open succeeded: the event loop waits on the connection's socket.
    void ConnectionOpened();
    void OpenSessionWindowAtStart();
    // With logging on, opens the log book of the server's network and installs it.
    void StartLogging();
    // Shows in the "IRC session" window what went wrong with the logs since the last pass.
    void ReportLogProblem();
    // Shows in the "IRC session" window what an open said: the look-up's messages `held`, the
    // addresses tried and why the open failed.
    void ShowOpenReport(const std::vector<std::string>& held,
                        const std::vector<std::string>& attempts);
    // The connection ended without the user's QUIT: it is closed and, unless reconnecting is
    // off, opened again after a pause.
    void ConnectionLost();
    void DropConnection();
    // One pass of network work while the shell escape runs; false once there is nothing more
    // to wait for on the socket.
    bool ShellPass();
    void ScheduleReconnect();
    // Opens the connection again, logs in and joins the channels whose windows are open.
    void Reconnect();
    std::vector<std::string> OpenChannels() const;
    void UpdateTileCommands();
    void StopWatchingWhenGone();

    net::SocketDriver* driver_;
    // What the protocol code shows and opens goes to the session windows through this port,
    // installed for as long as the application lives.
    std::unique_ptr<irc::TDesktopPort> desktopPort_;
    // While logging is on; written out and closed before the windows go.
    std::unique_ptr<logbook::TLogBook> logBook_;
    int watchedFd_ = -1;
    // The protocol code reported the connection gone; the idle pass handles it.
    bool connectionEnded_ = false;
    // Start-up has opened the "IRC session" window and made its first attempt to connect.
    bool started_ = false;
    // A connection is being opened: nothing may start another meanwhile.
    std::unique_ptr<TServerConnect> connect_;
    bool connectAtStart_ = false;
    // What the attempt waits on, as the event loop was last told.
    std::vector<pollfd> connectWaits_;
    std::int64_t connectedAtMs_ = 0;
    TReconnectPlan reconnect_;
    TWaitingMarks waitingMarks_;
};

} // namespace app
