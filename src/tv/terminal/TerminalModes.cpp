/*
 * Rules out window-size requests inside multiplexers and for terminal types known by prefix.
 */
#include "tv/terminal/TerminalModes.h"

#include <array>

namespace tv {

bool TerminalMayResize(std::string_view term, bool inMultiplexer) {
    if (inMultiplexer || term.empty()) {
        return false;
    }
    static constexpr std::array<std::string_view, 5> fixed = {"linux", "screen", "tmux", "vt",
                                                              "dumb"};
    for (const std::string_view prefix : fixed) {
        // A prefix covers variants: "vt" also matches "vt100", and "tmux" matches "tmux-256color".
        if (term.starts_with(prefix)) {
            return false;
        }
    }
    return true;
}

} // namespace tv
