/*
 * Drains the socket into a queue of lines bounded by bytes, then hands it out in pieces. Keep
 * joins pieces until a line's end arrives; Finished then drops the line if it was an answered
 * PING.
 */
#include "irc/HeldInput.h"

#include "base/TextUtil.h"
#include "irc/IrcLine.h"
#include "irc/Outgoing.h"
#include "irc/Settings.h"
#include "net/TcpDriver.h"

#include <algorithm>
#include <utility>

namespace irc {

THeldInput HeldInput;

bool THeldInput::ReadArrived() {
    while (net::TcpDataWaiting(IrcSocket)) {
        NoteHeard();
        base::String piece;
        bool complete = false;
        net::TcpRead(piece, static_cast<std::uint8_t>(base::String::Capacity), ReadTimeoutSeconds,
                     complete, IrcSocket);
        // No bytes and no line end means no progress, so stop rather than spin.
        if (piece.empty() && !complete)
            break;
        Keep(piece, complete);
    }
    return net::TcpAlive(IrcSocket);
}

void THeldInput::Keep(const base::String& piece, bool complete) {
    if (lines_.empty() || lines_.back().complete)
        lines_.push_back({});
    Line& line = lines_.back();
    line.text += piece.view();
    line.complete = complete;
    bytes_ += piece.size();
    if (complete)
        Finished(line);
    // The newest line stays even when it alone exceeds the limit, as its next piece may be coming.
    while (bytes_ > LimitBytes && lines_.size() > 1) {
        bytes_ -= lines_.front().text.size();
        lines_.pop_front();
    }
}

// A PING is answered now and not kept: its answer is what it asked for.
void THeldInput::Finished(Line& line) {
    // The tail of a line begun earlier is no command, even if it starts with "PING".
    if (std::exchange(continuing_, false))
        return;
    base::String text(line.text);
    TIrcLine parsed;
    parsed.Text = text;
    ParseIrcLine(parsed);
    if (parsed.Command.view() != "ping")
        return;
    SendPong(base::WordOf(parsed.Text, 2).view());
    bytes_ -= line.text.size();
    lines_.pop_back();
}

void THeldInput::Read(base::String& into, std::size_t most, bool& complete) {
    // Callers check Waiting first: an empty queue has no front.
    Line& line = lines_.front();
    // With 300 bytes held and `most` 200, the calls give 200, then 100; only the second can set
    // `complete`.
    const std::size_t n = std::min(most, line.text.size());
    into.assign(line.text.substr(0, n));
    line.text.erase(0, n);
    bytes_ -= n;
    complete = line.complete && line.text.empty();
    if (line.text.empty())
        lines_.pop_front();
}

void THeldInput::Clear() {
    lines_.clear();
    bytes_ = 0;
    continuing_ = false;
}

} // namespace irc
