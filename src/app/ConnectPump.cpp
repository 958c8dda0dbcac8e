/*
 * Stands in for the driver's poll while a connection is being opened, so that one wait covers the
 * caller's descriptors, the terminal's input and screen output still held back. Each round of Poll
 * serves the ready events first and then sleeps; only the caller's descriptors, the timeout, a
 * poll error or a quit end it. Once quit_ is set it stays set, and every later Poll returns 0
 * without waiting.
 */
#include "app/ConnectPump.h"

#include "platform/Clock.h"
#include "tv/Commands.h"
#include "tv/Program.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <vector>

namespace app {
namespace {

// Without a terminal descriptor to wake on (the headless backend) input is looked at this
// often.
constexpr int HeadlessSliceMs = 20;

} // namespace

TConnectPump::TConnectPump(tv::TProgram& program) : program_(program) {
    net::installWaitHook(this);
}

TConnectPump::~TConnectPump() {
    net::installWaitHook(nullptr);
}

void TConnectPump::ServeInput() {
    tv::TEvent event;
    while (!quit_ && program_.TakeReadyEvent(event)) {
        if (event.what == tv::evCommand && event.message.command == tv::cmQuit) {
            // Taken here, the command is put back for the event loop once the open has ended.
            quit_ = true;
            return;
        }
        program_.HandleEvent(event);
    }
    program_.FlushScreen();
}

int TConnectPump::Poll(pollfd* fds, std::size_t count, int timeoutMs) {
    const std::int64_t start = platform::clock().MonotonicMs();
    const std::vector<int> terminal = program_.InputDescriptors();
    std::vector<pollfd> all;
    for (;;) {
        ServeInput();
        if (quit_)
            return 0;
        // Rebuilt each round with the caller's entries in front, so index i means the same
        // descriptor in both arrays when the results are copied back.
        all.assign(fds, fds + count);
        for (const int fd : terminal)
            all.push_back(pollfd{fd, POLLIN, 0});
        const int held = program_.HeldOutputFd();
        if (held >= 0)
            all.push_back(pollfd{held, POLLOUT, 0});
        // The timeout covers the whole call, not one round: with 500 ms asked and 480 spent, this
        // round waits at most 20.
        const std::int64_t spent = platform::clock().MonotonicMs() - start;
        int wait =
            timeoutMs < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(timeoutMs - spent, 0));
        if (terminal.empty())
            wait = wait < 0 ? HeadlessSliceMs : std::min(wait, HeadlessSliceMs);
        const int n = ::poll(all.data(), static_cast<nfds_t>(all.size()), wait);
        if (n < 0 && errno != EINTR)
            return n;
        // The held descriptor was added last, so back() is its entry.
        if (held >= 0 && n > 0 && all.back().revents != 0)
            program_.WriteHeldOutput();
        int ready = 0;
        for (std::size_t i = 0; i < count; ++i) {
            fds[i].revents = n > 0 ? all[i].revents : 0;
            ready += fds[i].revents != 0 ? 1 : 0;
        }
        // Terminal input is not counted here; it only wakes the loop, which serves it at the top.
        // An interrupted poll goes round again in the same way.
        if (ready > 0)
            return ready;
        if (timeoutMs >= 0 && platform::clock().MonotonicMs() - start >= timeoutMs)
            return 0;
    }
}

} // namespace app
