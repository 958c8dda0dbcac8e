#pragma once

#include "irc/CapNegotiation.h"
#include "irc/IrcLine.h"
#include "irc/SaslLogin.h"
#include "irc/WholeLine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace irc {

// The part of a login before the server's welcome: capabilities, SASL and the server
// password, around the USER and NICK lines. A server that answers no CAP at all still
// registers the client; one that stops answering halfway is given up on after a short wait.
class TRegistration {
public:
    // How long an answer to CAP or AUTHENTICATE is waited for.
    static constexpr std::int64_t AnswerWaitMs = 5000;

    // Starts a login on a new connection: "CAP LS 302", then PASS when a password is set.
    void Begin();
    // Takes a received line that belongs to the login (CAP, AUTHENTICATE, the SASL numerics,
    // 464, and the notices of enabled capabilities); false leaves it to the usual handling.
    bool Take(TIrcLine& line);
    // Goes on with a line whose rest Take had to wait for.
    void GoOn(TIrcLine& line);
    // Lines that need a registered client, such as the rejoin of a reconnect: a server that
    // holds the registration for CAP answers them with "451 not registered" before it. They go
    // at the welcome, or at once when no login is waiting for one.
    void AfterWelcome(std::vector<std::string> lines);
    // A line typed in window `window` before the welcome; it goes, in order, at the welcome.
    void HoldForWelcome(std::string_view window, std::string_view line);
    // Between the start of a login and its welcome.
    bool AwaitingWelcome() const { return !registered_; }
    // Called on every receive step: gives up on an answer that is overdue.
    void Tick();
    // Forgets everything, as before a first connection (tests).
    void Reset();

    bool Negotiating() const { return state_ != State::Idle; }
    const TCapNegotiation& Caps() const { return caps_; }

private:
    enum class State { Idle, Caps, Sasl };

    void Handle(const TWholeLine& line);
    void OnCap(const TWholeLine& line);
    void OnSaslResult(TSaslLogin::Result result);
    void StartSasl();
    // The server offers no capabilities, or stopped answering about them.
    void GiveUpCaps(std::string_view why, bool sendEnd);
    // Goes on without SASL, or ends the connection when zirc.conf asks for that.
    void SaslFailed(std::string_view why, bool sendEnd);
    // Nothing more is awaited; "CAP END" lets the server complete the registration.
    void Finish(bool sendEnd);
    void Await();
    bool CapRefused(const TIrcLine& line) const;
    void Welcomed();

    TCapNegotiation caps_;
    TSaslLogin sasl_;
    TLineGatherer gatherer_;
    State state_ = State::Idle;
    std::int64_t deadlineMs_ = -1;
    // False from the start of a login until its welcome.
    bool registered_ = true;
    struct HeldLine {
        std::string window;
        std::string text;
    };
    std::vector<HeldLine> afterWelcome_;
};

// The login of the one server connection.
TRegistration& registration();

} // namespace irc
