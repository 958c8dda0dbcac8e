/*
 * Runs one SASL exchange. Begin checks the offer, reads the password for PLAIN and names the
 * mechanism; OnAuthenticate answers the server's "+" once; OnNumeric or OnTimeout brings the
 * outcome. Results stay Pending until that is known, and the caller moves the login on. active_
 * marks an exchange under way, while payloadSent_ keeps a second "+" from being answered. Failures
 * pass through Fail, which shows the reason and wipes the credentials.
 */
#include "irc/SaslLogin.h"

#include "base/Base64.h"
#include "base/TextUtil.h"
#include "irc/Outgoing.h"
#include "platform/SecretFile.h"

namespace irc {
namespace {

constexpr std::size_t PieceBytes = 400;

std::string_view MechanismName(SaslMechanism m) {
    return m == SaslMechanism::External ? "EXTERNAL" : "PLAIN";
}

void Show(std::string_view text) {
    ShowText("", "-- ", text);
}

// Whether a comma list of mechanisms, as the server gives it, holds `name`; an empty list
// says nothing, and the server is asked.
bool Offers(std::string_view list, std::string_view name) {
    if (list.empty())
        return true;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (base::SameName(list.substr(0, comma), name))
            return true;
        // Without a further comma the whole rest has just been compared, and removing it ends the
        // loop.
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return false;
}

// The server's words behind the numeric and the nick: "904 me :SASL authentication failed".
std::string ReplyText(const TIrcLine& line) {
    return base::WithoutColon(base::WordsFrom(line.Text, 3)).str();
}

} // namespace

std::vector<std::string> TSaslLogin::PayloadLines(std::string_view payload) {
    const std::string encoded = base::Base64Encode(payload);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < encoded.size(); at += PieceBytes)
        lines.push_back("AUTHENTICATE " + encoded.substr(at, PieceBytes));
    // 300 payload bytes encode to exactly 400 characters, so one full piece is followed by "+";
    // 301 bytes encode to 404 and go as pieces of 400 and 4 without it. An empty payload skips the
    // loop and gives only the "+".
    if (encoded.size() % PieceBytes == 0)
        lines.emplace_back("AUTHENTICATE +");
    return lines;
}

TSaslLogin::Result TSaslLogin::Begin(const ClientConfig& config, std::string_view offered) {
    Forget();
    mechanism_ = config.saslMechanism;
    active_ = true;
    payloadSent_ = false;
    const std::string_view name = MechanismName(mechanism_);
    if (!Offers(offered, name))
        return Fail("the server offers " + std::string(offered) + ", not " + std::string(name));
    if (mechanism_ == SaslMechanism::Plain) {
        // Read before anything is sent, so that a refused file fails with no exchange open at the
        // server.
        platform::SecretRead read = platform::ReadSecretFile(config.saslPasswordFile);
        if (!read.ok)
            return Fail("password file refused: " + read.error);
        account_ = config.saslAccount;
        password_ = std::move(read.secret);
        Show("SASL: logging in as " + account_ + " (PLAIN)");
    } else {
        Show("SASL: logging in with the client certificate (EXTERNAL)");
    }
    SendLine("AUTHENTICATE " + std::string(name));
    return Result::Pending;
}

TSaslLogin::Result TSaslLogin::OnAuthenticate(const TWholeLine& line) {
    if (!active_ || payloadSent_)
        return Result::Pending;
    // Neither mechanism has a challenge: anything but "+" is not an exchange this client knows.
    if (line.params.empty() || line.params.front() != "+") {
        // The asterisk is how a client aborts the exchange in SASL over IRC.
        SendLine("AUTHENTICATE *");
        return Fail("the server sent a challenge that " + std::string(MechanismName(mechanism_)) +
                    " does not have");
    }
    payloadSent_ = true;
    if (mechanism_ == SaslMechanism::External) {
        // An empty authorization identity: the account is the one the certificate belongs to.
        SendLine("AUTHENTICATE +");
        return Result::Pending;
    }
    // The separators are added as characters, since a "\0" literal would count as an empty string
    // and add nothing. Account "bob" with password "pw" gives 3+1+3+1+2 = 10 bytes, which is 16
    // characters of base64 on one line.
    std::string payload = account_ + '\0' + account_ + '\0' + password_;
    std::vector<std::string> lines = PayloadLines(payload);
    // Taken by reference, so that the wipe after the send reaches the line itself and not a copy.
    for (std::string& l : lines) {
        SendLine(l);
        platform::WipeSecret(l);
    }
    platform::WipeSecret(payload);
    // The credentials have done their work, but active_ stays true: the numeric that decides the
    // login is still to come.
    Forget();
    return Result::Pending;
}

TSaslLogin::Result TSaslLogin::OnNumeric(int number, TIrcLine& line) {
    const std::string text = ReplyText(line);
    switch (number) {
    case 900:
        // "900 me me!u@h account :You are now logged in as account"
        Show("Logged in as " + base::WordOf(line.Text, 4).str());
        // Only tells the account; success is reported at 903, or at 907 when the login already
        // stands.
        return Result::Pending;
    case 901:
        Show("Logged out: " + base::WithoutColon(base::WordsFrom(line.Text, 4)).str());
        return Result::Pending;
    case 903:
        Show("SASL login succeeded");
        // Outside an exchange the numeric is shown but must not count as a result, hence Pending.
        // The same test guards 907 and the failure numerics.
        if (!active_)
            return Result::Pending;
        active_ = false;
        Forget();
        return Result::Succeeded;
    case 907:
        Show("SASL: already logged in");
        if (!active_)
            return Result::Pending;
        active_ = false;
        return Result::Succeeded;
    case 908:
        Show("The server offers the SASL mechanisms " + base::WordOf(line.Text, 3).str());
        return Result::Pending;
    case 902:
    case 904:
    case 905:
    case 906:
        if (!active_) {
            Show("SASL: " + text + " (" + std::to_string(number) + ")");
            return Result::Pending;
        }
        return Fail(text + " (" + std::to_string(number) + ")");
    default:
        return Result::Pending;
    }
}

TSaslLogin::Result TSaslLogin::OnTimeout() {
    SendLine("AUTHENTICATE *");
    return Fail("no answer from the server");
}

TSaslLogin::Result TSaslLogin::Fail(std::string_view why) {
    Show("SASL login failed: " + std::string(why));
    active_ = false;
    Forget();
    return Result::Failed;
}

void TSaslLogin::Reset() {
    Forget();
    active_ = false;
    payloadSent_ = false;
}

// Leaves active_ and payloadSent_ alone, because OnAuthenticate calls it in the middle of an
// exchange.
void TSaslLogin::Forget() {
    platform::WipeSecret(password_);
    platform::WipeSecret(account_);
}

} // namespace irc
