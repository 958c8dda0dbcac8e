#include "platform/Speaker.h"

#include <unistd.h>

namespace platform {
namespace {

// Rings the terminal's bell. The bell has no pitch or length, so both are ignored, and the 5 ms
// the original waits are not spent: a flood of messages must not be slowed by sleeping.
class TerminalBell final : public Speaker {
public:
    void Beep(int, int) override {
        if (::isatty(STDOUT_FILENO)) [[maybe_unused]]
            const ssize_t n = ::write(STDOUT_FILENO, "\a", 1);
    }
};

TerminalBell bell;
Speaker* current = &bell;

} // namespace

Speaker& speaker() {
    return *current;
}
void installSpeaker(Speaker* s) {
    current = s ? s : &bell;
}

} // namespace platform
