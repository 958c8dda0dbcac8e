/*
 * Drives the client's side of IRC capability negotiation as a small state machine. Begin clears
 * the state and asks for the server's list; each CAP reply then goes through OnReply, whose return
 * value tells the caller to keep waiting, to start SASL or to end the negotiation. List lines fill
 * offered_, and the last one triggers a single request for what is both offered and used.
 * Acknowledgements and refusals lower unanswered_, and the outcome is decided only once that count
 * is back at zero.
 */
#include "irc/CapNegotiation.h"

#include "base/TextUtil.h"
#include "irc/IrcLine.h"
#include "irc/Outgoing.h"

#include <algorithm>
#include <array>

namespace irc {
namespace {

// What this client makes use of besides sasl, in the order asked for.
constexpr std::array<std::string_view, 3> UsedCaps = {"multi-prefix", "away-notify",
                                                      "account-notify"};

// Only these are kept of the server's lists, so a server sending continuation lines without
// end cannot grow the client's memory.
bool Used(std::string_view cap) {
    return cap == "sasl" || std::find(UsedCaps.begin(), UsedCaps.end(), cap) != UsedCaps.end();
}

// The words are views into s, so the text behind s must outlive the result. Leading, doubled and
// trailing spaces yield no empty words.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    while (!s.empty()) {
        const std::size_t end = s.find(' ');
        if (end != 0)
            words.push_back(s.substr(0, end));
        s.remove_prefix(end == std::string_view::npos ? s.size() : end + 1);
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

void Show(std::string_view text) {
    ShowText("", "-- ", text);
}

} // namespace

void TCapNegotiation::Begin() {
    offered_.clear();
    enabled_.clear();
    unanswered_ = 0;
    listDone_ = false;
    SendLine("CAP LS 302");
}

// An empty result means either that the capability was not offered or that it was offered without
// a value.
std::string TCapNegotiation::OfferedValue(std::string_view cap) const {
    const auto it = offered_.find(std::string(cap));
    return it == offered_.end() ? std::string() : it->second;
}

TCapNegotiation::Next TCapNegotiation::OnReply(const TWholeLine& line, bool wantSasl) {
    wantSasl_ = wantSasl;
    if (line.params.size() < 2)
        return Next::Wait;
    const std::string sub = base::LowerCase(line.params[1]).str();
    // "CAP * LS * :a b" says more lines of the list follow; the last has no "*".
    const bool more = line.params.size() >= 4 && line.params[2] == "*";
    // The list is the last parameter whether or not a "*" precedes it; a reply without one gives
    // an empty list.
    const std::string_view caps =
        line.params.size() >= 3 ? std::string_view(line.params.back()) : std::string_view();
    if (sub == "ls")
        return OnList(caps, more, wantSasl);
    if (sub == "ack")
        return OnAck(caps);
    if (sub == "nak")
        return OnNak(caps);
    if (sub == "new") {
        for (const std::string_view cap : Words(caps))
            if (Used(cap.substr(0, cap.find('='))))
                offered_[std::string(cap.substr(0, cap.find('=')))] = {};
    } else if (sub == "del") {
        for (const std::string_view cap : Words(caps)) {
            offered_.erase(std::string(cap));
            enabled_.erase(std::string(cap));
        }
    } else if (sub == "list") {
        Show("Capabilities enabled: " + std::string(caps));
    }
    return Next::Wait;
}

TCapNegotiation::Next TCapNegotiation::OnList(std::string_view caps, bool more, bool wantSasl) {
    const bool first = !listDone_;
    for (const std::string_view cap : Words(caps)) {
        // "sasl=PLAIN" is stored as "sasl" with the value "PLAIN"; without "=", eq is npos and
        // substr takes the whole word as the name.
        const std::size_t eq = cap.find('=');
        if (Used(cap.substr(0, eq)))
            offered_[std::string(cap.substr(0, eq))] =
                eq == std::string_view::npos ? std::string() : std::string(cap.substr(eq + 1));
    }
    if (more)
        return Next::Wait;
    // Once the first list is complete, a further one is only shown, so asking for it again cannot
    // send a second request.
    if (!first) {
        Show("The server offers: " + std::string(caps));
        return Next::Wait;
    }
    listDone_ = true;
    std::vector<std::string> wanted;
    for (const std::string_view cap : UsedCaps)
        if (offered_.contains(std::string(cap)))
            wanted.emplace_back(cap);
    if (wantSasl && offered_.contains("sasl"))
        wanted.emplace_back("sasl");
    if (wanted.empty())
        return Next::End;
    Request(wanted);
    return Next::Wait;
}

TCapNegotiation::Next TCapNegotiation::OnAck(std::string_view caps) {
    std::vector<std::string> now;
    for (const std::string_view cap : Words(caps)) {
        // A leading "-" acknowledges that the capability was turned off.
        if (cap.starts_with('-')) {
            enabled_.erase(std::string(cap.substr(1)));
        } else {
            if (Used(cap))
                enabled_.emplace(cap);
            now.emplace_back(cap);
        }
    }
    if (!now.empty())
        Show("Capabilities enabled: " + Joined(now));
    if (unanswered_ > 0)
        --unanswered_;
    return AfterAnswer();
}

TCapNegotiation::Next TCapNegotiation::OnNak(std::string_view caps) {
    const std::vector<std::string_view> refused = Words(caps);
    if (unanswered_ > 0)
        --unanswered_;
    // A refusal covers the whole request, so its names are asked for again one by one. With three
    // names the count goes from 1 to 0 and then to 3, and the third answer ends the wait.
    if (refused.size() > 1) {
        for (const std::string_view cap : refused)
            Request({std::string(cap)});
        return Next::Wait;
    }
    Show("The server refused the capability " + std::string(caps));
    return AfterAnswer();
}

void TCapNegotiation::Request(const std::vector<std::string>& caps) {
    SendLine("CAP REQ :" + Joined(caps));
    ++unanswered_;
}

TCapNegotiation::Next TCapNegotiation::AfterAnswer() const {
    if (unanswered_ > 0)
        return Next::Wait;
    // SASL starts only if it is wanted and was acknowledged; a refused "sasl" leads to End.
    return wantSasl_ && Enabled("sasl") ? Next::Sasl : Next::End;
}

} // namespace irc
