#pragma once

#include "tv/Application.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace irc {
class TDesktopPort;
}
namespace net {
class SocketDriver;
}

namespace app {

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

    // True once the connection to the IRC server was opened at start-up; never changed later.
    bool Connected = false;

protected:
    std::vector<std::string> heldMessages_;
};

// The application: menus, status line, the two gadgets, the idle routine that drives all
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

    void DosShell();
    void SwitchVideoMode();

    TClockGadget* Clock = nullptr;
    THeapGadget* Heap = nullptr;

private:
    // `tls`: the server was written with a "+" before its port. Returns the lines that tell
    // which addresses were tried, when there were several or an IPv6 one.
    std::vector<std::string> OpenConnection(bool tls);
    // The nick and the server named on the command line replace the loaded ones.
    void ApplyCommandLine();
    // Returns OpenConnection's lines about the addresses tried.
    std::vector<std::string> ResolveAndOpen();
    void OpenSessionWindowAtStart();
    void UpdateTileCommands();
    void StopWatchingWhenGone();

    net::SocketDriver* driver_;
    // What the protocol code shows and opens goes to the session windows through this port,
    // installed for as long as the application lives.
    std::unique_ptr<irc::TDesktopPort> desktopPort_;
    int watchedFd_ = -1;
};

} // namespace app
