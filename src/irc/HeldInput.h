#pragma once

#include "base/ShortString.h"

#include <cstddef>
#include <deque>
#include <string>

namespace irc {

// Server lines read while the terminal belongs to another program (the shell escape). The
// socket is still read so that PINGs are answered at once and the server does not drop us;
// every other line is kept, in order, and the receive step takes it up on return exactly as it
// would have come from the driver.
class THeldInput {
public:
    // The shell starts; `continuing`: the receive step holds a line whose rest has not arrived,
    // so the first bytes read are that rest, not a line of their own.
    void Begin(bool continuing) { continuing_ = continuing; }
    // Reads what has arrived without waiting: answers each PING and keeps the rest. False once
    // the connection has nothing more to give (closed, or gone).
    bool ReadArrived();
    // Kept lines wait to be taken up.
    bool Waiting() const { return !lines_.empty(); }
    // Serves the receive step as a line-mode read of the driver would: at most `most` bytes of
    // the front line, `complete` once its end is delivered.
    void Read(base::String& into, std::size_t most, bool& complete);
    void Clear();

    // The most kept while the shell runs; beyond it the oldest lines go.
    static constexpr std::size_t LimitBytes = 1 << 20;

private:
    struct Line {
        std::string text;
        bool complete = false;
    };
    void Keep(const base::String& piece, bool complete);
    void Finished(Line& line);

    std::deque<Line> lines_;
    std::size_t bytes_ = 0;
    // The receive step had a line whose rest had not arrived: the first piece read continues it.
    bool continuing_ = false;
};

extern THeldInput HeldInput;

} // namespace irc
