#pragma once

#include <functional>
#include <string>

namespace platform {

// The command interpreter: COMSPEC if set, else SHELL, else /bin/sh.
std::string CommandInterpreter();
// Runs the interpreter with no arguments and waits for it; false when it could not be started.
// The caller hands the terminal back before and takes it again afterwards. While it runs,
// `meanwhile` is called whenever `wakeFd` (when not negative) is readable and at least every
// `periodMs`, so that work which never touches the terminal goes on. Once `meanwhile` returns
// false the descriptor is no longer watched (a closed socket stays readable for ever).
bool RunCommandInterpreter(const std::function<bool()>& meanwhile = {}, int wakeFd = -1,
                           int periodMs = 250);

} // namespace platform
