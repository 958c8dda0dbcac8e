/*
 * Picks a replacement for a refused nick and sends it. The session's NickTries counter walks one
 * sequence, the configured alternates and then variants of LoginNick, and advances only when there
 * is a next nick to send.
 */
#include "irc/NickFallback.h"

#include "irc/ClientConfig.h"
#include "irc/IrcLine.h"
#include "irc/Outgoing.h"
#include "irc/SessionState.h"
#include "irc/Settings.h"
#include "irc/ShownText.h"

#include <string>
#include <vector>

namespace irc {

std::optional<base::String> NickTry(std::string_view base, int tries, std::size_t nickLen) {
    if (tries == 0)
        return base::String(base) + "_";
    if (tries == 1)
        return base::String(base) + "__";
    // With nickLen 9, "alexander" gives "alexande1" at tries 2 and "alexande9" at tries 10; tries
    // 11 ends the sequence.
    const int digit = tries - 1;
    if (digit > 9 || nickLen < 2)
        return std::nullopt;
    base::String cut(base.substr(0, nickLen - 1));
    return cut + static_cast<char>('0' + digit);
}

// The nicks of the configuration's nick.alternates come first, then the ones made of the
// login's nick.
std::optional<base::String> NextNick(const TSessionState& s) {
    const std::vector<std::string>& alternates = Config.alternateNicks;
    const auto tries = static_cast<std::size_t>(s.NickTries);
    if (tries < alternates.size())
        return base::String(alternates[tries]);
    return NickTry(s.LoginNick, static_cast<int>(tries - alternates.size()), s.Features.NickLen());
}

bool TryAnotherNick(std::string_view refused, std::string_view why) {
    TSessionState& s = session();
    // Saved at the first refusal, before NextNick reads it, so that later variants are built from
    // one base and not from each other.
    if (s.NickTries == 0)
        s.LoginNick = NickName;
    const std::optional<base::String> next = NextNick(s);
    if (!next)
        return false;
    ++s.NickTries;
    ShowText(SessionName, Notice,
             "Nick " + base::String(refused) + " " + why + ", trying " + *next);
    SendNick(*next);
    return true;
}

} // namespace irc
