#pragma once

#include <string>

namespace platform {

// The command interpreter: COMSPEC if set, else SHELL, else /bin/sh.
std::string CommandInterpreter();
// Runs the interpreter with no arguments and waits for it; false when it could not be started.
// The caller hands the terminal back before and takes it again afterwards.
bool RunCommandInterpreter();

} // namespace platform
