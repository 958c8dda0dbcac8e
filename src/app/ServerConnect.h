#pragma once

#include "net/DriverRecords.h"
#include "net/ServerLookup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pollfd;

namespace net {
class SocketDriver;
}

namespace app {

// One attempt to connect to the server of the settings, moved on by the event loop: the
// look-up of its name, then the driver's open (the connect attempts and any TLS handshake).
// No step waits; between steps the loop polls what the attempt waits for, so the screen and
// the keys are served all the while. It uses the settings' server text and fills in its
// addresses, port and socket record.
class TServerConnect {
public:
    // Shows that the name is being looked up (nothing is shown for an address).
    explicit TServerConnect(net::SocketDriver* driver);
    // An open still under way is given up.
    ~TServerConnect();
    TServerConnect(const TServerConnect&) = delete;
    TServerConnect& operator=(const TServerConnect&) = delete;

    // Goes as far as it can without waiting; true once the attempt is over.
    bool Step();
    // What to poll() for meanwhile, and when the next step is due whatever comes (the
    // installed clock's milliseconds, or -1).
    void Wants(std::vector<pollfd>& fds) const;
    std::int64_t WakeMs() const;

    bool Connected() const { return connected_; }
    // What the look-up had to say (a name not found), for the "IRC session" window.
    const std::vector<std::string>& LookUpLines() const { return lookUpLines_; }
    // The lines about the addresses tried and why the open failed, as they are shown.
    const std::vector<std::string>& Report() const { return report_; }

private:
    // The look-up is over: the open begins.
    void StartOpen();
    void PollOpen();
    void OpenOver();

    enum class Phase { LookUp, Open, Over };
    net::SocketDriver* driver_;
    Phase phase_ = Phase::LookUp;
    std::unique_ptr<net::TServerLookup> lookup_;
    bool tls_ = false;
    bool useList_ = false;
    net::TDriverAddressList list_{};
    bool connected_ = false;
    std::vector<std::string> lookUpLines_;
    std::vector<std::string> report_;
};

} // namespace app
