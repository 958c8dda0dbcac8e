#pragma once

#include "irc/DesktopPort.h"

#include <functional>

namespace windows {

// The protocol code's port to the session windows: each report becomes one of the routing
// broadcasts, offered to the windows of its name front to back until one takes it, as the
// desktop would offer it but without passing through the windows of other names.
// What the end of the connection means is the application's to say.
class TSessionRoutes final : public irc::TDesktopPort {
public:
    explicit TSessionRoutes(std::function<void()> connectionEnded = {});

    bool OfferText(std::string_view name, const base::String& prefix, base::String& text) override;
    bool OfferMessage(std::string_view name, const base::String& prefix, base::String& text,
                      bool mentionsUser) override;
    void ShowRawLine(const base::String& text) override;
    void OpenSession(std::string_view title, std::string_view name, irc::TOpenedBy by) override;
    bool SessionExists(std::string_view name) override;
    void CloseSessions(std::string_view name) override;
    void SetTitle(std::string_view name, std::string_view title) override;
    void NameAdded(std::string_view channel, std::string_view nick) override;
    void NameRemoved(std::string_view channel, std::string_view nick) override;
    void NameChanged(std::string_view oldNick, std::string_view newNick) override;
    void NamesCleared(std::string_view channel) override;
    void ConnectionEnded() override;

private:
    std::function<void()> connectionEnded_;
};

} // namespace windows
