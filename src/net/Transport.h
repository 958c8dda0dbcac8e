#pragma once

#include "net/FileDescriptor.h"

#include <cstddef>
#include <span>

namespace net {

// The byte stream under a TCP connection. The plain form talks to the socket directly; an
// encrypting layer can take its place without the line handling above it changing.
class Transport {
public:
    enum class Result { Done, WouldBlock, Closed, Failed };
    struct Outcome {
        Result result = Result::Failed;
        std::size_t bytes = 0;
        int error = 0; // errno of a failed system call, for the user's reason
    };

    virtual ~Transport() = default;
    // Never blocks: reads what has arrived into `into`.
    virtual Outcome Receive(std::span<char> into) = 0;
    // Never blocks: sends as much of `bytes` as the socket takes now.
    virtual Outcome Send(std::span<const char> bytes) = 0;
    // The descriptor to poll() on.
    virtual int Descriptor() const = 0;
    // Received bytes held inside the layer, which poll() on the descriptor cannot see.
    virtual bool Pending() const { return false; }
    // What to poll() for after an operation would have blocked: an encrypting layer may need
    // to write in order to read, or the other way round.
    virtual short WaitEvents(short wanted) const { return wanted; }
};

// The socket itself, with no layer in between.
class PlainTransport final : public Transport {
public:
    explicit PlainTransport(FileDescriptor socket) : socket_(std::move(socket)) {}
    Outcome Receive(std::span<char> into) override;
    Outcome Send(std::span<const char> bytes) override;
    int Descriptor() const override { return socket_.Get(); }

private:
    FileDescriptor socket_;
};

} // namespace net
