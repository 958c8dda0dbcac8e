#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's command-line parameters, without the program name.
const std::vector<std::string>& Arguments();
void SetArguments(int argc, const char* const* argv);
void SetArguments(std::vector<std::string> args);

} // namespace platform
