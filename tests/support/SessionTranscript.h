#pragma once

#include "irc/ClientConfig.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "platform/Speaker.h"
#include "support/CountingSpeaker.h"
#include "support/HeadlessApp.h"
#include "tv/ListBox.h"
#include "windows/LineView.h"
#include "windows/SessionRoutes.h"
#include "windows/SessionWindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace support {

// A conversation with the server as a test reads it: the shared headless application with the
// session windows' routes installed and the "IRC session" window open, and one helper each for
// feeding a server line through the fake driver, reading what a named window shows and reading
// what the client sent back.
class SessionTranscript : public HeadlessApp<> {
public:
    explicit SessionTranscript(tv::TPoint screen = {80, 25}) : HeadlessApp(screen) {
        irc::installDesktopPort(&routes_);
        irc::NickName = "me";
        // Lines are composed here, not paced: the flood tests set their own rate.
        irc::Config.floodBurst = 1 << 20;
        platform::installSpeaker(&speaker);
        windows::OpenSessionWindow("IRC session", "");
    }
    ~SessionTranscript() { platform::installSpeaker(nullptr); }
    SessionTranscript(const SessionTranscript&) = delete;
    SessionTranscript& operator=(const SessionTranscript&) = delete;

    // Feeds one raw server line and runs one receive step.
    void Receive(std::string_view raw) {
        driver.AddLine(raw);
        irc::ReceiveStep();
    }
    // Lines the client wrote since the last call.
    std::vector<std::string> Sent() { return driver.TakeWritten(); }

    // The front-most session window of that name, or nullptr.
    windows::TSessionWindow* Window(std::string_view name) const {
        for (tv::TView* v : tv::TProgram::deskTop->SubViews())
            if (auto* w = dynamic_cast<windows::TSessionWindow*>(v); w && w->Name == name)
                return w;
        return nullptr;
    }
    int WindowCount(std::string_view name) const {
        int n = 0;
        for (tv::TView* v : tv::TProgram::deskTop->SubViews())
            if (auto* w = dynamic_cast<windows::TSessionWindow*>(v); w && w->Name == name)
                ++n;
        return n;
    }
    // Every line the window of that name shows, oldest first; empty when there is none.
    std::vector<std::string> Shown(std::string_view name) const {
        std::vector<std::string> lines;
        if (const windows::TSessionWindow* w = Window(name))
            for (int i = 0; i < w->LineView->LineCount(); ++i)
                lines.emplace_back(w->LineView->LineAt(i));
        return lines;
    }
    // The names list of the front-most window of that name, in its order; empty without one.
    std::vector<std::string> Names(std::string_view name) const {
        std::vector<std::string> names;
        const windows::TSessionWindow* w = Window(name);
        if (w && w->NamesList && w->NamesList->List())
            for (int i = 0; i < w->NamesList->List()->Count(); ++i)
                names.emplace_back(w->NamesList->List()->TextAt(i));
        return names;
    }
    std::string Title(std::string_view name) const {
        const windows::TSessionWindow* w = Window(name);
        return w ? w->Title : std::string("<no window>");
    }

    CountingSpeaker speaker;

private:
    windows::TSessionRoutes routes_;
};

} // namespace support
