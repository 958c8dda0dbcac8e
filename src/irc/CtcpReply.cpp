/*
 * Answers CTCP requests from a table that pairs each known word with a function giving its text.
 * CtcpReply cuts the request out of the message, finds its row, checks the time since the last
 * answer and sends one NOTICE. The time of that answer is shared by all nicks and words.
 */
#include "irc/CtcpReply.h"

#include "irc/MessageSplit.h"
#include "irc/Outgoing.h"
#include "platform/Clock.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>

namespace irc {
namespace {

// Empty until an answer has gone out, so the first request is not held.
std::optional<long long> lastReplyMs;

std::string VersionText(std::string_view) {
    return "Zendrel IRC (zirc) " ZIRC_VERSION ", a text-mode IRC client for Linux terminals";
}

std::string SourceText(std::string_view) {
    return "Zendrel IRC (zirc) " ZIRC_VERSION ": the source comes with the program's package";
}

std::string ClientInfoText(std::string_view) {
    return "ACTION CLIENTINFO PING SOURCE TIME VERSION";
}

std::string PingText(std::string_view args) {
    return std::string(args);
}

std::string TimeText(std::string_view) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 64> text{};
    const std::size_t n = std::strftime(text.data(), text.size(), "%a %b %d %H:%M:%S %Y", &local);
    // strftime returns the length without the closing null, or 0 when the text does not fit, which
    // gives an empty answer text.
    return std::string(text.data(), n);
}

struct ReplyRow {
    std::string_view word;
    std::string (*text)(std::string_view args);
};

// A new word needs a row here, a larger array size and its name in ClientInfoText, which is
// written out by hand.
constexpr std::array<ReplyRow, 5> Replies = {{
    {"VERSION", VersionText},
    {"PING", PingText},
    {"TIME", TimeText},
    {"CLIENTINFO", ClientInfoText},
    {"SOURCE", SourceText},
}};

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) {
            // Folds ASCII letters only, whatever the locale: 'a' is 97 and becomes 65, 'A'.
            return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        };
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

const ReplyRow* FindReply(std::string_view word) {
    for (const ReplyRow& row : Replies)
        if (SameWord(row.word, word))
            return &row;
    return nullptr;
}

bool MayReplyNow(long long now) {
    // After an answer at 5000 ms, a request at 6999 is held and one at 7000 is answered.
    return !lastReplyMs || now - *lastReplyMs >= CtcpReplyIntervalMs;
}

// The request between the marks, or nothing when the message is not a request.
std::optional<std::string_view> RequestOf(std::string_view message) {
    if (!message.starts_with('\x01'))
        return std::nullopt;
    message.remove_prefix(1);
    // The request ends at the next mark; nothing after it is echoed back.
    return message.substr(0, message.find('\x01'));
}

} // namespace

TCtcpReply CtcpReply(std::string_view nick, std::string_view message) {
    const std::optional<std::string_view> marked = RequestOf(message);
    if (!marked)
        return TCtcpReply::NotOurs;
    const std::string_view request = *marked;
    const std::size_t blank = request.find(' ');
    const std::string_view word = request.substr(0, blank);
    const std::string_view args =
        blank == std::string_view::npos ? std::string_view() : request.substr(blank + 1);
    const ReplyRow* row = FindReply(word);
    // This comes before the time check, so unknown words do not use up the interval.
    if (row == nullptr || nick.empty())
        return TCtcpReply::NotOurs;
    const long long now = platform::clock().MonotonicMs();
    if (!MayReplyNow(now))
        return TCtcpReply::Held;
    // Held requests return above and do not move this time, so a steady flood cannot put off the
    // next answer for ever.
    lastReplyMs = now;
    const std::string text = row->text(args);
    // The table's spelling is sent, not the request's: "ping 12" is answered with "PING 12".
    std::string body(row->word);
    if (!text.empty())
        body.append(" ").append(text);
    const std::string start = "NOTICE " + std::string(nick) + " :\x01";
    // The closing mark must survive the cut of a long answer.
    const std::size_t room = MaxLineBytes > start.size() + 1 ? MaxLineBytes - start.size() - 1 : 0;
    SendLine(start + std::string(CutAtCharacter(body, room)) + "\x01");
    return TCtcpReply::Sent;
}

void ResetCtcpReplies() {
    lastReplyMs.reset();
}

} // namespace irc
