#pragma once

#include "irc/ClientConfig.h"
#include "irc/IrcLine.h"
#include "irc/WholeLine.h"

#include <string>
#include <string_view>
#include <vector>

namespace irc {

// The SASL exchange inside a login, once the server has enabled "sasl": the mechanism, the
// payload when the server asks for it with "AUTHENTICATE +", and the numeric that ends it.
// Every step is told in the "IRC session" window; the password is held only until it is sent.
class TSaslLogin {
public:
    enum class Result { Pending, Succeeded, Failed };

    TSaslLogin() = default;
    ~TSaslLogin() { Forget(); }
    TSaslLogin(const TSaslLogin&) = delete;
    TSaslLogin& operator=(const TSaslLogin&) = delete;

    // Sends "AUTHENTICATE <mechanism>". Failed at once, with the reason told, when the server
    // lists its mechanisms (`offered`, as in "sasl=PLAIN,EXTERNAL") without this one or when the
    // password file is refused.
    Result Begin(const ClientConfig& config, std::string_view offered);
    Result OnAuthenticate(const TWholeLine& line);
    // The SASL numerics 900-908; the others change nothing.
    Result OnNumeric(int number, TIrcLine& line);
    // The server has not answered in time: the exchange is called off.
    Result OnTimeout();
    bool Active() const { return active_; }
    // Drops an exchange that was under way (a new connection).
    void Reset();

    // The AUTHENTICATE lines that carry a payload: its base64 in pieces of 400 bytes, and a
    // lone "+" after a last piece of exactly 400 bytes or for an empty payload, so the server
    // knows where it ends.
    static std::vector<std::string> PayloadLines(std::string_view payload);

private:
    Result Fail(std::string_view why);
    // Overwrites the password before letting it go.
    void Forget();

    SaslMechanism mechanism_ = SaslMechanism::None;
    std::string account_;
    std::string password_;
    bool active_ = false;
    bool payloadSent_ = false;
};

} // namespace irc
