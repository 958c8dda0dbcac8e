#include "platform/Speaker.h"

#include "platform/Clock.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// Rings the terminal's bell. The bell has no pitch, so that is ignored, and the beep's length is
// not waited for: a flood of messages must not be slowed by sleeping. Beeps that start while the
// last one would still sound are one beep, so a flood rings the bell at most once per beep
// length instead of making a system call per message.
class TerminalBell final : public Speaker {
public:
    void Beep(int, int milliseconds) override {
        const std::int64_t now = clock().MonotonicMs();
        if (rang_ && now - lastMs_ < std::max(1, milliseconds))
            return;
        rang_ = true;
        lastMs_ = now;
        if (::isatty(STDOUT_FILENO)) [[maybe_unused]]
            const ssize_t n = ::write(STDOUT_FILENO, "\a", 1);
    }

private:
    bool rang_ = false;
    std::int64_t lastMs_ = 0;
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
