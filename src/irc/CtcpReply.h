#pragma once

#include <string_view>

namespace irc {

// What became of a CTCP request sent to us.
enum class TCtcpReply {
    Sent,    // answered with a NOTICE
    Held,    // one we answer, but an answer went out less than ReplyIntervalMs ago
    NotOurs, // not a request we answer (ACTION, an unknown word, no nick to answer)
};

// At most one answer in this many milliseconds, whoever asks, so that a flood of requests
// cannot make us flood the server, which would drop us for it.
inline constexpr long long CtcpReplyIntervalMs = 2000;

// Answers a CTCP request that `nick` sent in a PRIVMSG. `message` is the message's text as
// received: a request begins with a \x01 mark and runs to the next one or to the end of the text
// ("\x01VERSION\x01", "\x01PING 1234\x01"), and any other text is NotOurs at once. VERSION, PING,
// TIME, CLIENTINFO and SOURCE get a "NOTICE nick :\x01WORD ...\x01" answer (PING with its own
// arguments back); the word is read without regard to case. The time between answers is taken
// from the program's clock.
TCtcpReply CtcpReply(std::string_view nick, std::string_view message);

// Forgets when the last answer went out (a new run, and between tests).
void ResetCtcpReplies();

} // namespace irc
