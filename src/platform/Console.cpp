/*
 * Sends plain text to standard output, or to whichever Console was installed last.
 */
#include "platform/Console.h"

#include "platform/WriteAll.h"

#include <unistd.h>

namespace platform {
namespace {

class StdoutConsole final : public Console {
public:
    void Write(std::string_view text) override { WriteAll(STDOUT_FILENO, text); }
};

StdoutConsole stdoutConsole;
Console* current = &stdoutConsole;

} // namespace

void Console::WriteLine(std::string_view text) {
    // Two calls of Write, so an installed sink gets the text and the newline separately.
    Write(text);
    Write("\n");
}

Console& console() {
    return *current;
}
void installConsole(Console* c) {
    current = c ? c : &stdoutConsole;
}

} // namespace platform
