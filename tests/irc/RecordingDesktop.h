#pragma once

#include "base/TextUtil.h"
#include "irc/DesktopPort.h"
#include "irc/MessageSplit.h"

#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace irctest {

// The protocol code's desktop without a screen: windows are names with a text width and the
// lines they were given. A window takes an offer of text for its name as a session window does
// (one word-wrapped display line per offer, the prefix counted in bytes), the front-most first;
// everything else the port is told is kept for the test to read.
class RecordingDesktop final : public irc::TDesktopPort {
public:
    struct Window {
        std::string name;
        std::string title;
        int width = 40;
        std::vector<std::string> lines;
        irc::TOpenedBy openedBy = irc::TOpenedBy::User;
    };

    // Puts a window in front of the others; `width` is its text width.
    Window& Add(std::string_view name, int width = 40, std::string_view title = {}) {
        windows.push_front({std::string(name), std::string(title), width, {}});
        return windows.front();
    }
    void Remove(const Window& w) {
        windows.remove_if([&](const Window& each) { return &each == &w; });
    }
    // The front-most window of exactly that name, or nullptr.
    Window* Find(std::string_view name) {
        for (Window& w : windows)
            if (w.name == name)
                return &w;
        return nullptr;
    }

    bool OfferText(std::string_view name, const base::String& prefix, base::String& text) override {
        Window* w = Taker(name);
        if (w == nullptr)
            return false;
        const int room = w->width - static_cast<int>(prefix.size());
        base::String piece;
        if (room >= 1) {
            // As a session window keeps a stored line within a short string, prefix included.
            piece = base::WrapCut(text, room, base::String::Capacity - prefix.size());
        } else {
            // Too narrow to wrap: as a session window does, the rest goes on one line, cut with
            // the prefix to a short string at a character boundary.
            piece = text;
            text.clear();
        }
        const std::string line = prefix.str() + piece.str();
        w->lines.emplace_back(irc::CutAtCharacter(line, base::String::Capacity));
        return true;
    }
    void ShowRawLine(const base::String& text) override {
        if (Window* w = Taker(""))
            w->lines.push_back(text.str());
    }
    // Named as a session window names itself: blanks dropped, lowercase. One that traffic
    // opens goes behind the front window, as on the desktop.
    void OpenSession(std::string_view title, std::string_view name, irc::TOpenedBy by) override {
        const std::string n(base::LowerCase(base::StripBlanks(name)).view());
        if (by == irc::TOpenedBy::Traffic && !windows.empty())
            windows.insert(std::next(windows.begin()), {n, std::string(title), 78, {}, by});
        else
            windows.push_front({n, std::string(title), 78, {}, by});
    }
    bool SessionExists(std::string_view name) override { return Named(name) != nullptr; }
    void CloseSessions(std::string_view name) override {
        windows.remove_if([&](const Window& w) { return base::SameName(w.name, name); });
    }
    void SetTitle(std::string_view name, std::string_view title) override {
        if (Window* w = Taker(name))
            w->title = title;
    }
    void NameAdded(std::string_view channel, std::string_view nick) override {
        names.push_back("add " + std::string(channel) + " " + std::string(nick));
    }
    void NameRemoved(std::string_view channel, std::string_view nick) override {
        names.push_back("remove " + std::string(channel) + " " + std::string(nick));
    }
    void NameChanged(std::string_view oldNick, std::string_view newNick) override {
        names.push_back("change " + std::string(oldNick) + " " + std::string(newNick));
    }
    void NamesCleared(std::string_view channel) override {
        names.push_back("clear " + std::string(channel));
    }
    void ConnectionEnded() override { ++ended; }

    std::list<Window> windows; // front first
    std::vector<std::string> names;
    int ended = 0;

private:
    Window* Named(std::string_view name) {
        for (Window& w : windows)
            if (base::SameName(w.name, name))
                return &w;
        return nullptr;
    }
    // The window that takes a report for `name`: the front-most whose name matches it.
    Window* Taker(std::string_view name) { return Named(name); }
};

} // namespace irctest
