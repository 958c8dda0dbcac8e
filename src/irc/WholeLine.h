#pragma once

#include "irc/IrcLine.h"

#include <string>
#include <string_view>
#include <vector>

namespace irc {

// A received line split into its command and parameters, for the replies whose parameters do
// not fit in one read (a capability list runs to 500 bytes). The command is lowercased; a last
// parameter behind ":" keeps its blanks.
struct TWholeLine {
    std::string command;
    std::vector<std::string> params;
};

// Splits a line's text from its command on (as ParseIrcLine leaves it).
TWholeLine SplitWholeLine(std::string_view text);

// Gathers the text of one line across reads, reading on only through what has arrived, so a
// server stopping inside the line never holds the program.
class TLineGatherer {
public:
    enum class Gathered { Partial, Whole, Dropped };

    // Far above any line a server may send; a longer one is read to its end and forgotten.
    static constexpr std::size_t MaxBytes = 4096;

    // Takes the line's text and reads on. Partial: the rest has not come, and the next part
    // of the line goes to the next call. Dropped: the line was too long and is skipped.
    Gathered Gather(TIrcLine& line);
    // The whole text, leaving the gatherer empty for the next line.
    std::string Take();
    void Reset() { text_.clear(); }

private:
    std::string text_;
};

} // namespace irc
