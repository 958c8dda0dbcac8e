// The program loop on a real terminal (a pseudo-terminal): waking by time-out, and keys typed
// between wake-ups.
#include "tv/Application.h"
#include "tv/terminal/NcursesBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tv {
namespace {

class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    ~Pty() {
        ::close(slave_);
        ::close(master_);
    }
    int Slave() const { return slave_; }
    void Type(std::string_view bytes) const {
        [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    }
    // Reads what the program drew, so the terminal side never fills up.
    void Drain() const {
        pollfd p{master_, POLLIN, 0};
        char buf[4096];
        while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && ::read(master_, buf, sizeof buf) > 0) {
        }
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

// Wakes every 5 ms by time-out; after a few such wake-ups it types Alt-X on the terminal, which
// must end the program. It gives up after many passes, so a key that is never read fails.
class TimedApp : public TApplication {
public:
    TimedApp(std::unique_ptr<TBackend> backend, const Pty& pty)
        : TApplication(std::move(backend)), pty_(pty) {}
    int IdleTimeoutMs() override { return 5; }
    void Idle() override {
        TApplication::Idle();
        pty_.Drain();
        if (++passes == 4)
            pty_.Type("\x1bx"); // Alt-X
        if (passes > 400) {
            gaveUp = true;
            EndModal(cmQuit);
        }
    }
    int passes = 0;
    bool gaveUp = false;

private:
    const Pty& pty_;
};

TEST(ProgramLoop, AKeyTypedAfterTimedWakeUpsIsRead) {
    setenv("TERM", "xterm-256color", 1);
    Pty pty;
    auto backend =
        std::make_unique<NcursesBackend>(NcursesBackend::Options{pty.Slave(), pty.Slave(), 25});
    TimedApp app(std::move(backend), pty);
    app.InitViews();
    app.Run();
    EXPECT_FALSE(app.gaveUp) << "after " << app.passes << " passes";
    EXPECT_GE(app.passes, 4);
}

} // namespace
} // namespace tv
