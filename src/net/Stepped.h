#pragma once

#include <cstdint>
#include <limits>
#include <vector>

struct pollfd;

namespace net {

// Work that goes on without ever waiting: each step does what can be done now, and between
// steps the owner waits in its own poll() for what the work says it waits for, or until its
// wake-up time. An event loop can so keep many of them going beside its other work; a caller
// with nothing else to do runs one to its end with StepToEnd.
class TStepped {
public:
    static constexpr std::int64_t NoWake = -1;
    static constexpr std::int64_t Expired = std::numeric_limits<std::int64_t>::min();

    virtual ~TStepped() = default;
    // Does what can be done now; true once the work is over.
    virtual bool Step() = 0;
    // Adds what to poll() for before the next step is worth making.
    virtual void Wants(std::vector<pollfd>& fds) const = 0;
    // When the next step is due whatever poll() finds (the installed clock's milliseconds), or
    // NoWake.
    virtual std::int64_t WakeMs() const = 0;
};

// Steps until the work is over, waiting in poll() between steps.
void StepToEnd(TStepped& work);

} // namespace net
