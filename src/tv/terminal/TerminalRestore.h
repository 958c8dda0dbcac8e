#pragma once

#include <string_view>
#include <termios.h>

namespace tv {

// Puts the terminal back as it was found on every way out of the program: a normal exit, an
// exit() that skips destructors, an uncaught exception (which ends in SIGABRT) and the fatal
// signals. The state lives in static storage because a signal handler can reach nothing else;
// the handler only writes a prepared byte string and calls tcsetattr, both async-signal-safe,
// then re-raises the signal with its default action.
class TerminalRestore {
public:
    // Remembers what to send to `outFd` and which terminal settings to put back on `ttyFd`, and
    // installs the handlers. A reset longer than the static buffer is cut.
    static void Arm(int outFd, int ttyFd, const termios& saved, std::string_view resetSequence);
    // Removes the handlers again (the backend has restored the terminal itself).
    static void Disarm();
    // Restores the terminal now, once; safe inside a signal handler.
    static void RestoreNow();
    static bool Armed();
};

} // namespace tv
