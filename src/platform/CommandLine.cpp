/*
 * Holds one program-wide parameter list; SetArguments replaces it whole, and Arguments returns a
 * reference, so earlier callers see the new contents.
 */
#include "platform/CommandLine.h"

namespace platform {
namespace {
std::vector<std::string> arguments;
}

const std::vector<std::string>& Arguments() {
    return arguments;
}

void SetArguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Skips argv[0], the program name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    SetArguments(std::move(args));
}

void SetArguments(std::vector<std::string> args) {
    arguments = std::move(args);
}

} // namespace platform
