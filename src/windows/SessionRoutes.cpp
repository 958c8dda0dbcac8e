/*
 * Turns reports from the protocol code into routing broadcasts and hands them to the session
 * index, which picks the windows. Topic, names and display lines travel as a TRouteInfo; raw
 * lines, existence checks and closing pass a bare base::String, and the window's handler casts the
 * pointer to match. Everything pointed to must outlive only the offer, so locals suffice.
 */
#include "windows/SessionRoutes.h"

#include "windows/Route.h"
#include "windows/SessionIndex.h"
#include "windows/SessionWindow.h"

#include <optional>
#include <utility>

namespace windows {
namespace {

// A report with a target (cut to 20 characters) and a copy of its text. Its target is the
// window's name, except where any channel may hold it: a nick leaving all channels (no channel
// named) or changing its name.
void Offer(std::uint16_t command, std::string_view target, std::string_view text) {
    base::String copy(text);
    TRouteInfo route;
    route.Target = target;
    route.Text = &copy;
    // NameChanged("bob", "rob") puts "bob" in Target, which names no channel, so a lookup by
    // window name would miss the lists holding it. The windows leave these events uncleared, so
    // each channel gets its turn.
    const bool anyChannel =
        command == cmNameChange || (command == cmNameRemove && route.Target.empty());
    if (anyChannel)
        Sessions().OfferToChannels(command, &route);
    else
        Sessions().OfferToNamed(command, route.Target.view(), &route);
}

// The window that takes the line removes the piece it showed from `text`; what is left is for the
// caller to offer again.
bool OfferDisplayLine(std::string_view name, const base::String& prefix, base::String& text,
                      std::optional<bool> mentionsUser) {
    TRouteInfo route;
    route.Target = name;
    route.Prefix = &prefix;
    route.Text = &text;
    route.MentionsUser = mentionsUser;
    return Sessions().OfferToNamed(cmTargetText, route.Target.view(), &route) != nullptr;
}

} // namespace

TSessionRoutes::TSessionRoutes(std::function<void()> connectionEnded)
    : connectionEnded_(std::move(connectionEnded)) {}

bool TSessionRoutes::OfferText(std::string_view name, const base::String& prefix,
                               base::String& text) {
    // With no answer given, the window searches the text for the user's nick itself.
    return OfferDisplayLine(name, prefix, text, std::nullopt);
}

bool TSessionRoutes::OfferMessage(std::string_view name, const base::String& prefix,
                                  base::String& text, bool mentionsUser) {
    return OfferDisplayLine(name, prefix, text, mentionsUser);
}

void TSessionRoutes::ShowRawLine(const base::String& text) {
    // Goes to the window whose name is empty.
    base::String copy = text;
    Sessions().OfferToNamed(cmSessionText, "", &copy);
}

void TSessionRoutes::OpenSession(std::string_view title, std::string_view name, irc::TOpenedBy by) {
    OpenSessionWindow(title, name, by == irc::TOpenedBy::User);
}

bool TSessionRoutes::SessionExists(std::string_view name) {
    base::String n(name);
    return Sessions().OfferToNamed(cmFindSession, n.view(), &n) != nullptr;
}

void TSessionRoutes::CloseSessions(std::string_view name) {
    // A window closes without clearing the event, so further windows of the same name close too.
    base::String n(name);
    Sessions().OfferToNamed(cmCloseSession, n.view(), &n);
}

void TSessionRoutes::SetTitle(std::string_view name, std::string_view title) {
    Offer(cmSetTopic, name, title);
}

void TSessionRoutes::NameAdded(std::string_view channel, std::string_view nick) {
    Offer(cmNameAdd, channel, nick);
}

void TSessionRoutes::NameRemoved(std::string_view channel, std::string_view nick) {
    Offer(cmNameRemove, channel, nick);
}

void TSessionRoutes::NameChanged(std::string_view oldNick, std::string_view newNick) {
    Offer(cmNameChange, oldNick, newNick);
}

void TSessionRoutes::NamesCleared(std::string_view channel) {
    Offer(cmNamesClear, channel, {});
}

void TSessionRoutes::ConnectionEnded() {
    // Calling an empty std::function would throw, and the constructor's default is empty.
    if (connectionEnded_)
        connectionEnded_();
}

} // namespace windows
