#pragma once

#include "net/Waiting.h"

#include <cstddef>

namespace tv {
class TProgram;
}

namespace app {

// While a connection is being opened (the look-up, the TCP open, the TLS handshake), every
// wait of the driver comes here: the screen stays live, keys and menus work, and the quit
// command (Alt-X) gives the attempt up at once. Installed for as long as it lives.
class TConnectPump final : public net::TWaitHook {
public:
    explicit TConnectPump(tv::TProgram& program);
    ~TConnectPump() override;
    TConnectPump(const TConnectPump&) = delete;
    TConnectPump& operator=(const TConnectPump&) = delete;

    int Poll(pollfd* fds, std::size_t count, int timeoutMs) override;
    bool Cancelled() const override { return quit_; }
    // The user asked to quit while the connection was being opened.
    bool QuitAsked() const { return quit_; }

private:
    // Handles every event ready now and brings the screen up to date.
    void ServeInput();

    tv::TProgram& program_;
    bool quit_ = false;
};

} // namespace app
