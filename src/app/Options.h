#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the options on the command line ask for before the screen is taken.
enum class OptionAction { Run, Help, Version, UsageError };

struct OptionRequest {
    OptionAction action = OptionAction::Run;
    // For a usage error: what was wrong, ready to print after "zirc: ".
    std::string problem;
};

// Reads the options among the parameters, the first that decides winning: -h/--help,
// -V/--version, and any other word beginning with "--" is a usage error. "--" ends the
// options. A single "-" word that is not -h or -V is no option and is skipped as always.
OptionRequest ReadOptions(const std::vector<std::string>& args);

// The help text (standard output) and the version line.
std::string HelpText();
std::string VersionText();
// The short usage a usage error prints to standard error after its problem.
std::string UsageText();

// Carries out the request: prints help or version to `out`, or the problem and the usage to
// `err`. Returns the exit status when the program should end now (0, 1 when the output could
// not be written, 2 for a usage error), nothing when it should run.
std::optional<int> CarryOutOptions(const OptionRequest& request, std::FILE* out, std::FILE* err);

} // namespace app
