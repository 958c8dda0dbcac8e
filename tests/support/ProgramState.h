#pragma once

namespace support {

// Puts every piece of program-wide state back as a fresh process has it: the installed clock,
// console, speaker and NetWare shell, the interrupt vectors, the found TCP driver, the
// resolver's query number and hosts file, the driver's wait hook, the command line, the
// parameter file's place, the user's settings and the receive step's half-read line. The
// framework's own program-wide state (the command set, the application and desktop pointers) is
// set up again by each program a test constructs.
void ResetProgramState();

// Resets the program-wide state when made and again when gone. A fixture lists it first among
// its bases, so the reset comes before anything the fixture installs and after it is all undone.
class CleanProgramState {
public:
    CleanProgramState() { ResetProgramState(); }
    ~CleanProgramState() { ResetProgramState(); }
    CleanProgramState(const CleanProgramState&) = delete;
    CleanProgramState& operator=(const CleanProgramState&) = delete;
};

} // namespace support
