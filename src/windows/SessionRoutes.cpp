#include "windows/SessionRoutes.h"

#include "windows/Route.h"
#include "windows/SessionWindow.h"

#include <utility>

namespace windows {

TSessionRoutes::TSessionRoutes(std::function<void()> connectionEnded)
    : connectionEnded_(std::move(connectionEnded)) {}

bool TSessionRoutes::OfferText(std::string_view name, const base::String& prefix,
                               base::String& text) {
    TRouteInfo route;
    route.Target = name;
    route.Prefix = &prefix;
    route.Text = &text;
    return SendToDesktop(cmTargetText, &route) != nullptr;
}

void TSessionRoutes::ShowRawLine(const base::String& text) {
    base::String copy = text;
    SendToDesktop(cmSessionText, &copy);
}

void TSessionRoutes::OpenSession(std::string_view title, std::string_view name) {
    OpenSessionWindow(title, name);
}

bool TSessionRoutes::SessionExists(std::string_view name) {
    base::String n(name);
    return SendToDesktop(cmFindSession, &n) != nullptr;
}

void TSessionRoutes::CloseSessions(std::string_view name) {
    base::String n(name);
    SendToDesktop(cmCloseSession, &n);
}

void TSessionRoutes::SetTitle(std::string_view name, std::string_view title) {
    base::String t(title);
    TRouteInfo route;
    route.Target = name;
    route.Text = &t;
    SendToDesktop(cmSetTopic, &route);
}

void TSessionRoutes::NameAdded(std::string_view channel, std::string_view nick) {
    SendNameAdd(channel, nick);
}

void TSessionRoutes::NameRemoved(std::string_view channel, std::string_view nick) {
    SendNameRemove(channel, nick);
}

void TSessionRoutes::NameChanged(std::string_view oldNick, std::string_view newNick) {
    SendNameChange(oldNick, newNick);
}

void TSessionRoutes::ConnectionEnded() {
    if (connectionEnded_)
        connectionEnded_();
}

} // namespace windows
