#pragma once

#include <string_view>

namespace irc {

// Answers a CTCP request from `nick` with a NOTICE when it is one the client knows (VERSION,
// PING, TIME, CLIENTINFO, SOURCE). At most one answer leaves every two seconds, whoever asks, so
// a flood of requests cannot make the server drop us for flooding; requests in between go
// unanswered. True when an answer was sent.
bool AnswerCtcp(std::string_view nick, std::string_view word, std::string_view args);

// Forgets when the last answer went out (tests).
void ResetCtcpReplies();

} // namespace irc
