#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Stops the run with the failed check's line, so libFuzzer keeps the input as a crash. The
// builtins stand in for std::source_location, which this clang cannot provide with libstdc++.
inline void Require(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (ok)
        return;
    std::fprintf(stderr, "check failed: %s:%d\n", file, line);
    std::abort();
}

} // namespace fuzz
