#pragma once

#include <string_view>

namespace platform {

// Plain text on standard output, for the few messages written before the screen is taken or
// after it has been handed back. Tests install a sink to read them.
class Console {
public:
    virtual ~Console() = default;
    virtual void Write(std::string_view text) = 0;
    void WriteLine(std::string_view text);
};

Console& console();
void installConsole(Console* c);

} // namespace platform
