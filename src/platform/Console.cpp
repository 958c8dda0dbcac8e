/*
 * Writes unbuffered text to standard output through a replaceable Console pointer, so output
 * appears in call order without a flush.
 */
#include "platform/Console.h"

#include <unistd.h>

namespace platform {
namespace {

class StdoutConsole final : public Console {
public:
    void Write(std::string_view text) override {
        const char* p = text.data();
        std::size_t left = text.size();
        // write may take only part of the text, so the loop goes on from where it stopped. An
        // error drops the rest without a report.
        while (left > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, p, left);
            if (n <= 0)
                return;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
};

StdoutConsole stdoutConsole;
Console* current = &stdoutConsole;

} // namespace

void Console::WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
}

Console& console() {
    return *current;
}
void installConsole(Console* c) {
    // Null brings back standard output. The console is not owned and must outlive its use.
    current = c ? c : &stdoutConsole;
}

} // namespace platform
