/*
 * Finds the n-th parameter by counting n down over those that are not options.
 */
#include "app/Arguments.h"

#include "platform/CommandLine.h"

namespace app {

base::String NthArgument(int n) {
    base::String result;
    bool optionsEnded = false;
    for (const std::string& arg : platform::Arguments()) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && !arg.empty() && arg.front() == '-')
            continue;
        // Past the match n goes negative, so no later parameter replaces the result.
        if (--n == 0)
            result = arg;
    }
    return result;
}

} // namespace app
