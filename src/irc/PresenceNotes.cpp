/*
 * Turns an away or account line about a nick into one sentence for that nick's query window, and
 * takes the line silently when no such window is open.
 */
#include "irc/PresenceNotes.h"

#include "base/TextUtil.h"
#include "irc/DesktopPort.h"

namespace irc {

bool TakePresenceLine(TIrcLine& line) {
    const bool away = line.Command.view() == "away";
    if ((!away && line.Command.view() != "account") || line.Nick.empty())
        return false;
    if (!desktopPort().SessionExists(line.Nick))
        return true;
    // Empty for an AWAY without a message, which means the nick is back.
    const base::String param = base::WithoutColon(base::WordsFrom(line.Text, 2));
    base::String text = line.Nick;
    if (away)
        text += param.empty() ? " is back" : " is away: " + param.str();
    else
        text += param.view() == "*" ? " has logged out of the account"
                                    : " is logged in as " + param.str();
    ShowText(line.Nick, "-- ", text);
    return true;
}

} // namespace irc
