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

constexpr std::array<int, 8> fatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                             SIGILL,  SIGTERM, SIGHUP, SIGINT};

// Program-wide by necessity: the signal handler and the atexit hook can see nothing else.
volatile std::sig_atomic_t armed = 0;
int resetFd = -1;
int termiosFd = -1;
termios savedTermios{};
std::array<char, 512> resetBytes{};
std::size_t resetLength = 0;
std::array<struct sigaction, fatalSignals.size()> previousActions{};
bool atexitRegistered = false;

void OnFatalSignal(int sig) {
    const int savedErrno = errno;
    TerminalRestore::RestoreNow();
    errno = savedErrno;
    // The signal stays blocked while this handler runs, so the raised one is delivered with the
    // default action as soon as the handler returns.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void RestoreAtExit() {
    TerminalRestore::RestoreNow();
}

} // namespace

void TerminalRestore::Arm(int outFd, int ttyFd, const termios& saved,
                          std::string_view resetSequence) {
    armed = 0;
    resetFd = outFd;
    termiosFd = ttyFd;
    savedTermios = saved;
    resetLength = std::min(resetSequence.size(), resetBytes.size());
    std::memcpy(resetBytes.data(), resetSequence.data(), resetLength);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) {
        sigaction(fatalSignals[i], &action, &previousActions[i]);
    }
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
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) {
        sigaction(fatalSignals[i], &previousActions[i], nullptr);
    }
}

void TerminalRestore::RestoreNow() {
    if (!armed) {
        return;
    }
    armed = 0;
    platform::WriteAll(resetFd, std::string_view(resetBytes.data(), resetLength));
    tcsetattr(termiosFd, TCSANOW, &savedTermios);
}

bool TerminalRestore::Armed() {
    return armed != 0;
}

} // namespace tv
