/*
 * Swaps itself in as the platform console, buffers the writes, and hands them out split into
 * lines.
 */
#include "app/HeldConsole.h"

namespace app {

THeldConsole::THeldConsole() : previous_(&platform::console()) {
    platform::installConsole(this);
}

THeldConsole::~THeldConsole() {
    platform::installConsole(previous_);
}

void THeldConsole::Write(std::string_view text) {
    text_.append(text);
}

std::vector<std::string> THeldConsole::TakeLines() {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text_.size()) {
        const std::size_t nl = text_.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text_.size() : nl;
        lines.push_back(text_.substr(start, end - start));
        // Text that ends in a newline stops the loop here, so no empty extra line is added.
        start = end + 1;
    }
    text_.clear();
    return lines;
}

} // namespace app
