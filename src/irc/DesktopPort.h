#pragma once

#include "base/ShortString.h"

#include <string_view>

namespace irc {

// Who a new window is for. One the user asked for (a join, a listing) comes to the front and
// takes the focus; one that incoming traffic opens (a stranger's private message) goes behind
// the focused window, so that what the user is typing keeps going where it was going.
enum class TOpenedBy { User, Traffic };

// What the protocol code needs of the windows on the screen, which it knows only by name. The
// window layer implements it; the application installs that implementation at start-up, so the
// protocol code never depends on the code that draws.
class TDesktopPort {
public:
    virtual ~TDesktopPort() = default;

    // Offers one display line of `text` to the front-most window named `name` (compared without
    // regard to case). A window that takes it removes what it shows
    // from the front of `text`, drawn behind `prefix`, and the call gives true.
    virtual bool OfferText(std::string_view name, const base::String& prefix,
                           base::String& text) = 0;
    // The same for a message's text that has already been searched for the user's nick (the
    // bell asks too): `mentionsUser` is the answer for `text` as it stands, so the window need
    // not search it again. A port that has no use for it shows the text as OfferText does.
    virtual bool OfferMessage(std::string_view name, const base::String& prefix, base::String& text,
                              bool mentionsUser) {
        static_cast<void>(mentionsUser);
        return OfferText(name, prefix, text);
    }
    // A received line as it came, for the "IRC session" window in debug mode.
    virtual void ShowRawLine(const base::String& text) = 0;
    // Opens a session window named `name`, in front or behind the focused one as `by` says.
    virtual void OpenSession(std::string_view title, std::string_view name, TOpenedBy by) = 0;
    virtual bool SessionExists(std::string_view name) = 0;
    // Closes every window of that name.
    virtual void CloseSessions(std::string_view name) = 0;
    virtual void SetTitle(std::string_view name, std::string_view title) = 0;

    // The names lists of channel windows. An empty channel in NameRemoved means every channel.
    virtual void NameAdded(std::string_view channel, std::string_view nick) = 0;
    virtual void NameRemoved(std::string_view channel, std::string_view nick) = 0;
    virtual void NameChanged(std::string_view oldNick, std::string_view newNick) = 0;
    // Empties the names list of the channel's windows, which the server is about to send again.
    virtual void NamesCleared(std::string_view channel) = 0;

    // The server connection is gone and every received byte has been read.
    virtual void ConnectionEnded() = 0;
};

// The port the protocol code reports to; until one is installed, one without windows, which
// takes no text and ignores everything else. Program-wide like the settings, and put back to
// that one by ResetSettings. Not owned.
TDesktopPort& desktopPort();
void installDesktopPort(TDesktopPort* port);

} // namespace irc
