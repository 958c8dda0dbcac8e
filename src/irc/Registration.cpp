/*
 * Drives a login from CAP through SASL to the server's welcome. Take receives each line: CAP and
 * AUTHENTICATE go through the gatherer to Handle once they are whole, SASL numerics go to sasl_,
 * and a negotiation ends in Finish, which returns the state to Idle. Tick ends a wait that has
 * passed deadlineMs_. The welcome is tracked apart from the state: the negotiation may be over
 * while registered_ is still false, and lines that need a registered client stay in afterWelcome_
 * until numeric 001.
 */
#include "irc/Registration.h"

#include "base/TextUtil.h"
#include "irc/ClientConfig.h"
#include "irc/Outgoing.h"
#include "irc/PresenceNotes.h"
#include "irc/ServerPassword.h"
#include "platform/Clock.h"

#include <charconv>
#include <utility>

namespace irc {
namespace {

// The reply number, or -1 when the command is not a decimal number.
int ReplyNumber(std::string_view command) {
    int n = -1;
    const auto [end, error] = std::from_chars(command.begin(), command.end(), n);
    // Both checks are needed: "42x" parses as 42 without an error, and only the end pointer shows
    // that the word is not a number.
    return error == std::errc() && end == command.end() ? n : -1;
}

void Show(std::string_view text) {
    ShowText("", "-- ", text);
}

bool WantSasl() {
    return Config.saslMechanism != SaslMechanism::None;
}

std::int64_t NowMs() {
    return platform::clock().MonotonicMs();
}

} // namespace

TRegistration& registration() {
    static TRegistration r;
    return r;
}

void TRegistration::Begin() {
    // Has to come first, since it sets the state to Idle and registered_ to true, the opposite of
    // what a login starts with.
    Reset();
    registered_ = false;
    state_ = State::Caps;
    caps_.Begin();
    Await();
    SendServerPassword();
}

void TRegistration::Reset() {
    gatherer_.Reset();
    sasl_.Reset();
    state_ = State::Idle;
    deadlineMs_ = -1;
    // With no login under way nothing waits for a welcome, so AfterWelcome sends at once.
    registered_ = true;
    afterWelcome_.clear();
}

void TRegistration::AfterWelcome(std::vector<std::string> lines) {
    if (registered_) {
        for (const std::string& line : lines)
            SendLine(line);
        return;
    }
    for (std::string& line : lines)
        afterWelcome_.push_back({"", std::move(line)});
}

void TRegistration::HoldForWelcome(std::string_view window, std::string_view line) {
    afterWelcome_.push_back({std::string(window), std::string(line)});
}

void TRegistration::Welcomed() {
    registered_ = true;
    // The loop runs over a list already taken out of the member, so a line added during a send
    // could not disturb it.
    for (const HeldLine& line : std::exchange(afterWelcome_, {}))
        SendLineFrom(line.window, line.text);
}

bool TRegistration::Take(TIrcLine& line) {
    if (line.Command.view() == "cap" || line.Command.view() == "authenticate") {
        // A new line discards what an unfinished earlier one left behind. GoOn does not reset,
        // because it carries on with the same line.
        gatherer_.Reset();
        GoOn(line);
        return true;
    }
    const int number = ReplyNumber(line.Command);
    if (number == 464) {
        ShowPasswordRefused(line);
        return true;
    }
    if (number >= 900 && number <= 908) {
        // The numerics go to sasl_ in every state, so that their text is shown; OnSaslResult
        // ignores the result outside the Sasl state.
        OnSaslResult(sasl_.OnNumeric(number, line));
        return true;
    }
    if (state_ != State::Idle && CapRefused(line)) {
        GiveUpCaps("The server knows no capabilities", false);
        return true;
    }
    // The welcome: the server has finished the registration, whatever was still awaited.
    if (number == 1 && state_ != State::Idle) {
        // Neither path sends "CAP END", as the registration it would release is already complete.
        if (WantSasl())
            SaslFailed("the server completed the login without it", false);
        else
            Finish(false);
    }
    // Follows the block above because SaslFailed empties the held lines when SASL is required, so
    // none of them goes out behind the QUIT.
    if (number == 1)
        Welcomed();
    return TakePresenceLine(line);
}

void TRegistration::GoOn(TIrcLine& line) {
    switch (gatherer_.Gather(line)) {
    case TLineGatherer::Gathered::Partial:
        line.Rest = TLineRest::Collect;
        return;
    case TLineGatherer::Gathered::Dropped:
        return;
    case TLineGatherer::Gathered::Whole:
        Handle(SplitWholeLine(gatherer_.Take()));
        return;
    }
}

void TRegistration::Tick() {
    // A negative deadline means nothing is awaited. A wait begun at 10000 ms has the deadline
    // 15000: a call at 14999 does nothing, one at 15000 gives up.
    if (deadlineMs_ < 0 || NowMs() < deadlineMs_)
        return;
    deadlineMs_ = -1;
    if (state_ == State::Caps)
        GiveUpCaps("No answer to CAP from the server", true);
    else if (state_ == State::Sasl)
        OnSaslResult(sasl_.OnTimeout());
}

void TRegistration::Handle(const TWholeLine& line) {
    if (line.command == "cap")
        OnCap(line);
    else if (state_ == State::Sasl)
        OnSaslResult(sasl_.OnAuthenticate(line));
}

void TRegistration::OnCap(const TWholeLine& line) {
    // The negotiation sees each reply, also after the login, but only one that arrives in the Caps
    // state moves the login on or renews the wait.
    const TCapNegotiation::Next next = caps_.OnReply(line, WantSasl());
    if (state_ != State::Caps)
        return;
    Await();
    if (next == TCapNegotiation::Next::Sasl)
        StartSasl();
    else if (next == TCapNegotiation::Next::End && WantSasl())
        SaslFailed("the server does not offer SASL", true);
    else if (next == TCapNegotiation::Next::End)
        Finish(true);
}

void TRegistration::StartSasl() {
    // Set before Begin, which can fail at once: OnSaslResult would ignore that failure in another
    // state, and the login would stall.
    state_ = State::Sasl;
    Await();
    OnSaslResult(sasl_.Begin(Config, caps_.OfferedValue("sasl")));
}

void TRegistration::OnSaslResult(TSaslLogin::Result result) {
    if (state_ != State::Sasl || result == TSaslLogin::Result::Pending)
        return;
    // TSaslLogin has already told the reason for a failure, so the empty text below keeps it from
    // being shown twice.
    if (result == TSaslLogin::Result::Succeeded)
        Finish(true);
    else
        SaslFailed({}, true);
}

void TRegistration::GiveUpCaps(std::string_view why, bool sendEnd) {
    Show(std::string(why) + "; logging in without capabilities");
    if (WantSasl())
        SaslFailed("it needs capabilities", sendEnd);
    else
        Finish(sendEnd);
}

void TRegistration::SaslFailed(std::string_view why, bool sendEnd) {
    if (!why.empty())
        Show("SASL login failed: " + std::string(why));
    if (Config.saslRequired) {
        Show("sasl.required is on in zirc.conf: closing the connection");
        // Dropped before the QUIT, so that a welcome still arriving finds nothing to send.
        afterWelcome_.clear();
        SendLine("QUIT :SASL login failed");
        Finish(false);
        return;
    }
    Show("Logging in without SASL");
    Finish(sendEnd);
}

void TRegistration::Finish(bool sendEnd) {
    if (sendEnd)
        SendLine("CAP END");
    state_ = State::Idle;
    deadlineMs_ = -1;
}

void TRegistration::Await() {
    deadlineMs_ = NowMs() + AnswerWaitMs;
}

// "421 me CAP :Unknown command", or "451 CAP :You have not registered" from servers that take
// no command they do not know before the registration.
bool TRegistration::CapRefused(const TIrcLine& line) const {
    const int number = ReplyNumber(line.Command);
    if (number != 421 && number != 451)
        return false;
    return base::SameName(base::WordOf(line.Text, 2), "cap") ||
           base::SameName(base::WordOf(line.Text, 3), "cap");
}

} // namespace irc
