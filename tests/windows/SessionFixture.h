/*
 * Opens session windows and drives them from both sides: events go through the application as a
 * user's would, and routed messages go through SendToDesktop as protocol code sends them. The
 * message helpers keep their strings in the fixture, so a test can look at them after the call.
 */
#pragma once

#include "WindowFixture.h"
#include "tv/InputLine.h"
#include "tv/ListBox.h"
#include "windows/LineView.h"
#include "windows/Route.h"
#include "windows/SessionWindow.h"

#include <string>
#include <vector>

namespace windowstest {

// Session windows on the headless desktop, with helpers that speak to them as the protocol
// code and the user do.
class SessionFixture : public WindowFixture {
protected:
    using Window = windows::TSessionWindow;

    Window& Open(std::string_view title, std::string_view name) {
        return *windows::OpenSessionWindow(title, name);
    }
    Window& OpenChannel(std::string_view name = "#chan") { return Open(name, name); }

    // An event as the program hands it on: to the desktop and so to the focused window.
    tv::TEvent Deliver(tv::TEvent event) {
        // Handlers change the local copy, so the returned event shows whether it was consumed
        // (evNothing) or left alone.
        app->HandleEvent(event);
        return event;
    }
    tv::TEvent Command(std::uint16_t command) { return Deliver(tv::TEvent::Command(command)); }
    tv::TEvent Key(tv::TKeyCode code) { return Deliver(tv::TEvent::Key(code)); }
    void Type(Window& w, std::string_view text) { w.InputLine->SetText(text); }

    tv::TView* Route(std::uint16_t command, std::string_view target, std::string text,
                     const base::String* prefix = nullptr) {
        // `info` points at the fixture's own strings. A window may shorten routeText while taking
        // a piece, and the caller then finds the rest there. A null prefix stays null and is not
        // turned into an empty one.
        info.Target = target;
        routeText = text;
        prefixText = prefix != nullptr ? *prefix : base::String();
        info.Prefix = prefix != nullptr ? &prefixText : nullptr;
        info.Text = &routeText;
        return windows::SendToDesktop(command, &info);
    }
    tv::TView* Named(std::uint16_t command, std::string_view name) {
        nameText = name;
        return windows::SendToDesktop(command, &nameText);
    }

    static std::vector<std::string> LinesOf(const Window& w) {
        std::vector<std::string> lines;
        for (int i = 0; i < w.LineView->LineCount(); ++i)
            lines.emplace_back(w.LineView->LineAt(i));
        return lines;
    }
    static std::vector<std::string> NamesOf(const Window& w) {
        std::vector<std::string> names;
        // Needs a window that has a names list; query and session windows hold null here.
        const auto* list = w.NamesList->List();
        for (int i = 0; i < list->Count(); ++i)
            names.emplace_back(list->TextAt(i));
        return names;
    }
    bool OnDesktop(const Window& w) { return Desktop().Contains(&w); }

    windows::TRouteInfo info;
    base::String routeText;
    base::String prefixText;
    base::String nameText;
};

} // namespace windowstest
