#include "tv/terminal/TerminalRestore.h"

#include "platform/WriteAll.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tv {

namespace {

// The signals whose default action ends the process (the real-time ones are added at Arm,
// as their numbers are known only at run time). SIGKILL cannot be caught.
constexpr std::array<int, 22> endingSignals = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// A sequence kept in static storage for the handlers.
struct Bytes {
    std::array<char, 512> data{};
    std::size_t length = 0;

    void Set(std::string_view text) {
        length = std::min(text.size(), data.size());
        std::memcpy(data.data(), text.data(), length);
    }
    std::string_view View() const { return {data.data(), length}; }
};

// Program-wide by necessity: the signal handlers and the atexit hook can see nothing else.
volatile std::sig_atomic_t armed = 0;
volatile std::sig_atomic_t lent = 0;
volatile std::sig_atomic_t continued = 0;
int outFd = -1;
int ttyFd = -1;
int wakeFd = -1;
termios foundTermios{};
termios takenTermios{};
Bytes leaveBytes;
Bytes takeBytes;
std::array<struct sigaction, NSIG> previousActions{};
std::array<bool, NSIG> installed{};
bool atexitRegistered = false;

// A terminal that reads nothing (a stalled ssh link, a stopped tmux) gets this long; the
// process must still end by its signal.
constexpr int LeaveLimitMs = 500;

void Leave() {
    platform::WriteAllWithin(outFd, leaveBytes.View(), LeaveLimitMs);
    tcsetattr(ttyFd, TCSANOW, &foundTermios);
}

void SetAction(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void OnEndingSignal(int sig) {
    const int savedErrno = errno;
    TerminalRestore::RestoreNow();
    errno = savedErrno;
    // Every other signal is blocked while this handler runs (see Install), so the raised one
    // is delivered with its default action as soon as the handler returns.
    SetAction(sig, SIG_DFL);
    std::raise(sig);
}

void OnContinue(int) {
    const int savedErrno = errno;
    continued = 1;
    if (armed && !lent) {
        tcsetattr(ttyFd, TCSANOW, &takenTermios);
        platform::WriteAll(outFd, takeBytes.View());
        if (wakeFd >= 0) {
            const char byte = TerminalRestore::ContinuedByte;
            // A full pipe already holds a wake-up; losing this byte loses nothing.
            [[maybe_unused]] const ssize_t n = ::write(wakeFd, &byte, 1);
        }
    }
    errno = savedErrno;
}

void OnStop(int sig) {
    const int savedErrno = errno;
    if (armed && !lent) {
        Leave();
    }
    // Stop by the default action: raise it while it is blocked here, then let it through.
    continued = 0;
    SetAction(sig, SIG_DFL);
    std::raise(sig);
    sigset_t just{};
    sigemptyset(&just);
    sigaddset(&just, sig);
    sigprocmask(SIG_UNBLOCK, &just, nullptr);
    SetAction(sig, OnStop);
    // Continued, and SIGCONT's handler has taken the terminal again. In an orphaned process
    // group the stop is discarded and no SIGCONT comes: take the terminal back here.
    if (!continued) {
        OnContinue(SIGCONT);
    }
    errno = savedErrno;
}

void RestoreAtExit() {
    TerminalRestore::RestoreNow();
}

// Installs `handler` for `sig` unless the signal is ignored: a program started with nohup or
// with SIGPIPE ignored keeps that.
void Install(int sig, void (*handler)(int), bool blockAll) {
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    if (blockAll) {
        sigfillset(&action.sa_mask);
    } else {
        sigemptyset(&action.sa_mask);
    }
    action.sa_flags = SA_RESTART;
    if (sigaction(sig, &action, nullptr) == 0) {
        previousActions[static_cast<std::size_t>(sig)] = previous;
        installed[static_cast<std::size_t>(sig)] = true;
    }
}

} // namespace

void TerminalRestore::Arm(const Plan& plan) {
    armed = 0;
    lent = 0;
    outFd = plan.outFd;
    ttyFd = plan.ttyFd;
    wakeFd = plan.wakeFd;
    foundTermios = plan.found;
    takenTermios = plan.taken;
    leaveBytes.Set(plan.leaveSequence);
    takeBytes.Set(plan.takeSequence);
    for (const int sig : endingSignals) {
        Install(sig, OnEndingSignal, true);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        Install(sig, OnEndingSignal, true);
    }
    Install(SIGTSTP, OnStop, false);
    Install(SIGCONT, OnContinue, false);
    if (!atexitRegistered) {
        atexitRegistered = std::atexit(RestoreAtExit) == 0;
    }
    armed = 1;
}

void TerminalRestore::Disarm() {
    if (!armed) {
        return;
    }
    armed = 0;
    for (std::size_t sig = 0; sig < installed.size(); ++sig) {
        if (installed[sig]) {
            sigaction(static_cast<int>(sig), &previousActions[sig], nullptr);
            installed[sig] = false;
        }
    }
}

void TerminalRestore::SetLent(bool isLent) {
    lent = isLent ? 1 : 0;
}

void TerminalRestore::RestoreNow() {
    if (!armed) {
        return;
    }
    armed = 0;
    Leave();
}

bool TerminalRestore::Armed() {
    return armed != 0;
}

} // namespace tv
