// The entry routine: answer --help and --version, install the socket driver, find it, run the
// application, shut down. The exit code is 0 after a normal end, 1 for every refusal to start or
// failure and 2 for a usage error, so that a script can tell them apart; the terminal is handed
// back on every path.

#include "app/ConfigLoad.h"
#include "app/IrcApp.h"
#include "app/Options.h"
#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/CommandLine.h"
#include "tv/terminal/NcursesBackend.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {

void RunApplication(net::SocketDriver& driver) {
    // Problems in zirc.conf go to the terminal while it is still the user's to read.
    app::ReadConfigBeforeScreen();
    app::TIrcApp application(std::make_unique<tv::NcursesBackend>(), &driver);
    application.Startup();
    application.Run();
}

} // namespace

int main(int argc, char** argv) {
    platform::SetArguments(argc, argv);
    // Before anything touches the terminal, so that these work without one.
    if (const auto status =
            app::CarryOutOptions(app::ReadOptions(platform::Arguments()), stdout, stderr))
        return *status;
    net::SocketDriver driver;
    // When the host has no IPv4 sockets the driver stays out of the vector table, and the scan
    // below reports "Error - TCP not loaded".
    driver.Install();
    if (!net::FindTcpDriver())
        return 1;
    int status = 0;
    try {
        RunApplication(driver);
    } catch (const std::exception& e) {
        status = 1;
        // The application is gone by now, so the terminal is back and the message readable.
        std::fprintf(stderr, "zirc: %s\n", e.what());
    } catch (...) {
        status = 1;
        std::fprintf(stderr, "zirc: unexpected failure\n");
    }
    net::TcpDriverDone();
    return status;
}
