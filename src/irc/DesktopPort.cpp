/*
 * Holds the one pointer through which protocol code reaches the windows, set from the start to a
 * port that does nothing, so callers need no null check.
 */
#include "irc/DesktopPort.h"

namespace irc {
namespace {

// The desktop before start-up has opened one, and in tests of code that shows nothing.
class TNoDesktop final : public TDesktopPort {
public:
    // False tells the caller that no window took the text, which stays unchanged.
    bool OfferText(std::string_view, const base::String&, base::String&) override { return false; }
    void ShowRawLine(const base::String&) override {}
    void OpenSession(std::string_view, std::string_view, TOpenedBy) override {}
    bool SessionExists(std::string_view) override { return false; }
    void CloseSessions(std::string_view) override {}
    void SetTitle(std::string_view, std::string_view) override {}
    void NameAdded(std::string_view, std::string_view) override {}
    void NameRemoved(std::string_view, std::string_view) override {}
    void NameChanged(std::string_view, std::string_view) override {}
    void NamesCleared(std::string_view) override {}
    void ConnectionEnded() override {}
};

TNoDesktop noDesktop;
TDesktopPort* installed = &noDesktop;

} // namespace

TDesktopPort& desktopPort() {
    return *installed;
}

void installDesktopPort(TDesktopPort* port) {
    // Null puts the do-nothing port back. The caller keeps ownership, so an installed port must
    // outlive its use or be replaced first.
    installed = port != nullptr ? port : &noDesktop;
}

} // namespace irc
