/*
 * Finds a positional command-line argument by counting n down; past zero it no longer matches.
 */
#include "app/Arguments.h"

#include "platform/CommandLine.h"

namespace app {

base::String NthArgument(int n) {
    base::String result;
    for (const std::string& arg : platform::Arguments()) {
        if (!arg.empty() && arg.front() == '-')
            continue;
        if (--n == 0)
            result = arg;
    }
    return result;
}

} // namespace app
