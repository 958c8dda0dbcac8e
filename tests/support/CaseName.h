#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace support {

// A parameterised case's name for the test list, made from its description: the words run
// together, each begun with a capital ("LF-only line ends" gives "LFOnlyLineEnds"), since a
// test name may hold letters and digits only.
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name;
}

} // namespace support
