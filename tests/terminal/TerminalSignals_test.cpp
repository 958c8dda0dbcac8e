// Every signal whose default action ends the process hands the terminal back first and then
// ends the process by that signal; a stop from outside hands it back until the continue.

#include "support/Pty.h"
#include "tv/terminal/NcursesBackend.h"
#include "tv/terminal/TerminalModes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tv {
namespace {

bool Cooked(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
}

// Runs `body` in a child that holds the terminal on the pty; the child starts in a process
// group of its own so that a stop is not discarded as in an orphaned group.
template <typename Body> pid_t StartChild(support::Pty& pty, Body body) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        setenv("TERM", "xterm-256color", 1);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        NcursesBackend backend({pty.Slave(), pty.Slave(), 25});
        _exit(body(backend));
    }
    return child;
}

// Ends the child by SIGKILL unless it has been waited for, so a failed check leaves no child
// behind.
class ChildGuard {
public:
    explicit ChildGuard(pid_t child) : child_(child) {}
    ~ChildGuard() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    void Reaped() { child_ = -1; }

private:
    pid_t child_;
};

// Waits for the child to end, up to `limitMs` (a guard against a hang, not a measure); false if
// it was still running.
bool AwaitEnd(pid_t child, int& status, int limitMs) {
    for (int waited = 0; waited <= limitMs; waited += 10) {
        const pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child)
            return true;
        if (r < 0)
            return false;
        usleep(10'000);
    }
    return false;
}

class EndingSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignalTest, RestoresTheTerminalAndEndsByTheSignal) {
    const int sig = GetParam();
    support::Pty pty(80, 25);
    const pid_t child = StartChild(pty, [sig](NcursesBackend&) {
        std::raise(sig);
        return 0;
    });
    ASSERT_GT(child, 0);
    const std::string output = pty.ReadUntil(terminalModesOff);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig) << " status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(Cooked(pty.Slave())) << strsignal(sig);
    const std::size_t on = output.find(terminalModesOn);
    ASSERT_NE(on, std::string::npos);
    EXPECT_NE(output.find(terminalModesOff, on), std::string::npos) << strsignal(sig);
}

// The case's name: the signal's own ("SIGQUIT"), since its number differs between machines.
std::string SignalName(int sig) {
    if (sig == SIGRTMIN)
        return "SIGRTMIN";
    if (sig == SIGRTMAX)
        return "SIGRTMAX";
    const char* abbrev = sigabbrev_np(sig);
    return abbrev != nullptr ? std::string("SIG") + abbrev : "Signal" + std::to_string(sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                           SIGXCPU, SIGXFSZ, SIGSYS, SIGPIPE, SIGTRAP, SIGIO,
                                           SIGPWR, SIGRTMIN, SIGRTMAX),
                         [](const auto& info) { return SignalName(info.param); });

TEST(StalledTerminalSignalTest, ATerminalNobodyReadsDoesNotHoldUpTheEndBySignal) {
    support::Pty pty(80, 25);
    const pid_t child = StartChild(pty, [&pty](NcursesBackend&) {
        // Fill the terminal's output queue: nobody reads the master side from here on.
        const int fd = pty.Slave();
        const int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        const char fill[256] = {};
        while (::write(fd, fill, sizeof fill) > 0) {
        }
        while (::write(fd, fill, 1) > 0) {
        }
        fcntl(fd, F_SETFL, flags);
        std::raise(SIGTERM);
        return 0;
    });
    ASSERT_GT(child, 0);
    ChildGuard guard(child);
    int status = 0;
    // The restore gives up on the terminal after a short while; a minute means it hangs.
    ASSERT_TRUE(AwaitEnd(child, status, 60'000)) << "the child hangs in the terminal restore";
    guard.Reaped();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(Cooked(pty.Slave())) << "the settings are handed back even so";
}

TEST(IgnoredSignalTest, AnIgnoredSignalStaysIgnored) {
    // As under nohup: the program must not start dying of a signal its caller chose to ignore.
    support::Pty pty(80, 25);
    std::signal(SIGHUP, SIG_IGN);
    const pid_t child = StartChild(pty, [](NcursesBackend&) {
        std::raise(SIGHUP);
        return 7;
    });
    std::signal(SIGHUP, SIG_DFL);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(StopSignalTest, AStopHandsTheTerminalBackAndTheContinueTakesItAgain) {
    support::Pty pty(80, 25);
    const pid_t child = StartChild(pty, [](NcursesBackend& backend) {
        TScreenBuffer screen({80, 25});
        screen.at(5, 5).ch = U'Q';
        backend.Flush(screen, {0, 0}, false);
        // Wait for the continue's wake-up, for as long as it takes: the test sends it only
        // after it has seen the stop, which a loaded machine can take seconds to get to. The
        // test's guard ends this child should the continue never come.
        pollfd p{backend.WakeFd(), POLLIN, 0};
        int ready = 0;
        while ((ready = poll(&p, 1, -1)) < 0 && errno == EINTR) {
        }
        if (ready != 1 || !backend.TakeResize())
            return 1;
        backend.Flush(screen, {0, 0}, false);
        return 0;
    });
    ASSERT_GT(child, 0);
    ChildGuard guard(child);
    std::string output = pty.ReadUntil("Q");
    ASSERT_NE(output.find('Q'), std::string::npos);
    EXPECT_FALSE(Cooked(pty.Slave()));

    kill(child, SIGTSTP);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    EXPECT_TRUE(Cooked(pty.Slave()));
    EXPECT_NE(pty.ReadUntil(terminalModesOff).find(terminalModesOff), std::string::npos);

    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.Reaped();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    output = pty.ReadUntil("Q");
    const std::size_t on = output.find(terminalModesOn);
    EXPECT_NE(on, std::string::npos);
    EXPECT_NE(output.find('Q', on), std::string::npos) << "the screen was not drawn again";
}

} // namespace
} // namespace tv
