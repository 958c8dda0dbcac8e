#pragma once

#include <string_view>
#include <termios.h>

namespace tv {

// Puts the terminal back as it was found on every way out of the program: a normal exit, an
// exit() that skips destructors, an uncaught exception (which ends in SIGABRT) and every signal
// whose default action ends the process. The state lives in static storage because a signal
// handler can reach nothing else; the handlers only write prepared byte strings and call
// tcsetattr, both async-signal-safe, then re-raise the signal with its default action so that
// the exit status names it.
//
// A stop from outside (SIGTSTP) hands the terminal back the same way before the process stops;
// SIGCONT takes it again and writes one byte to the wake descriptor so that the event loop
// draws the whole screen anew.
class TerminalRestore {
public:
    struct Plan {
        int outFd = -1;                 // where the sequences go
        int ttyFd = -1;                 // whose settings are changed
        termios found{};                // the settings to hand back
        termios taken{};                // the program's own settings, put back after a stop
        std::string_view leaveSequence; // modes off, alternate screen off
        std::string_view takeSequence;  // alternate screen on, modes on
        int wakeFd = -1;                // gets ContinuedByte after SIGCONT; -1 for none
    };
    // The byte written to the wake descriptor when the program was continued.
    static constexpr char ContinuedByte = 'c';

    // Remembers the plan (sequences longer than the static buffers are cut) and installs the
    // handlers. Signals that are ignored when it is called stay ignored.
    static void Arm(const Plan& plan);
    // Removes the handlers again (the backend has restored the terminal itself).
    static void Disarm();
    // While the terminal is lent out (a shell runs), a stop or continue leaves it alone.
    static void SetLent(bool lent);
    // Restores the terminal now, once; safe inside a signal handler.
    static void RestoreNow();
    static bool Armed();
};

} // namespace tv
