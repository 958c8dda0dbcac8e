#pragma once

namespace irc {

// The receive step, called on every idle pass while the server connection is open: it ends
// the program (cmQuit through the desktop) once the connection is gone and every received byte
// has been read, and otherwise handles at most one waiting server line.
void ReceiveStep();

// What the last receive step learned from the driver: true when received data was waiting.
// While it is true the event loop should not sleep, so a burst is read one line per pass
// with input served in between.
bool ReceiveDataWaiting();

// The last receive step stopped inside a line whose rest has not arrived yet.
bool ReceiveLineUnfinished();

// Forgets what the receive steps carry from one to the next (a line whose end has not been
// read, the last data-waiting answer), as before the first server line. Tests call it so that
// one test's half-read line is not taken up by the next in the same process.
void ResetReceiveState();

} // namespace irc
