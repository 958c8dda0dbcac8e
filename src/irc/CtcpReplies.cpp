#include "irc/CtcpReplies.h"

#include "base/ShortString.h"
#include "irc/Outgoing.h"
#include "platform/Clock.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace irc {
namespace {

constexpr std::int64_t AnswerGapMs = 2000;

std::optional<std::int64_t> lastAnswerMs;

base::String TimeText() {
    const platform::TimeOfDay t = platform::clock().LocalTime();
    char text[24];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned{t.hour}, unsigned{t.minute},
                  unsigned{t.second});
    return text;
}

// What the answer to a request carries after its word, or nothing for a request not answered.
std::optional<base::String> AnswerTo(std::string_view word, std::string_view args) {
    if (word == "VERSION")
        return base::String("zirc " ZIRC_VERSION);
    if (word == "PING")
        return base::String(args);
    if (word == "TIME")
        return TimeText();
    if (word == "CLIENTINFO")
        return base::String("ACTION CLIENTINFO PING SOURCE TIME VERSION");
    if (word == "SOURCE")
        return base::String("zirc " ZIRC_VERSION ", built from its own sources");
    return std::nullopt;
}

// A character that would end the answer's line or its CTCP quote cannot come from the request.
bool SafeToEcho(std::string_view args) {
    for (const char c : args)
        if (c == '\x01' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

} // namespace

bool AnswerCtcp(std::string_view nick, std::string_view word, std::string_view args) {
    const std::optional<base::String> answer = AnswerTo(word, args);
    if (!answer || nick.empty() || !SafeToEcho(args))
        return false;
    const std::int64_t now = platform::clock().MonotonicMs();
    if (lastAnswerMs && now - *lastAnswerMs < AnswerGapMs)
        return false;
    lastAnswerMs = now;
    base::String body(word);
    if (!answer->empty())
        body += " " + *answer;
    SendLine("NOTICE " + base::String(nick) + " :\x01" + body + "\x01");
    return true;
}

void ResetCtcpReplies() {
    lastAnswerMs.reset();
}

} // namespace irc
