#pragma once

#include "platform/Registers.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform {

// A resident handler reached through a software-interrupt vector. Its entry bytes are what
// lies at the handler's entry point, where a scan for a signature looks.
class InterruptHandler {
public:
    virtual ~InterruptHandler() = default;
    virtual std::span<const std::uint8_t> EntryBytes() const = 0;
    virtual void Interrupt(Registers& regs) = 0;
};

// The machine's interrupt vector table: 256 entries, each empty (segment and offset zero) or
// pointing at a handler. The table does not own the handlers.
class VectorTable {
public:
    InterruptHandler* Get(std::uint8_t n) const { return vectors_[n]; }
    void Set(std::uint8_t n, InterruptHandler* h) { vectors_[n] = h; }
    void Clear() { vectors_.fill(nullptr); }
    // Issues interrupt n; an empty vector leaves the registers unchanged.
    void Call(std::uint8_t n, Registers& regs) const {
        if (InterruptHandler* h = vectors_[n])
            h->Interrupt(regs);
    }

private:
    std::array<InterruptHandler*, 256> vectors_{};
};

// The one table of the machine.
VectorTable& Vectors();

} // namespace platform
