#pragma once

#include "RecordingDesktop.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "platform/Speaker.h"
#include "support/CountingSpeaker.h"
#include "support/FakeTcpDriver.h"
#include "support/ProgramState.h"

#include <string>
#include <string_view>
#include <vector>

namespace irctest {

// A conversation with the server as the protocol code holds it, with a recording desktop in
// place of the windows: the "IRC session" window open, the fake driver, and one helper each for
// feeding a server line, reading what a named window was given and what the client sent back.
// It starts from a clean program-wide state and leaves one behind; no application is built, as
// the recording desktop stands in for the windows.
class DispatchTranscript : private support::CleanProgramState {
public:
    DispatchTranscript() {
        irc::installDesktopPort(&desktop);
        irc::NickName = "me";
        platform::installSpeaker(&speaker);
        desktop.Add("", 78, "IRC session");
    }
    ~DispatchTranscript() { platform::installSpeaker(nullptr); }
    DispatchTranscript(const DispatchTranscript&) = delete;
    DispatchTranscript& operator=(const DispatchTranscript&) = delete;

    // Feeds one raw server line and runs one receive step.
    void Receive(std::string_view raw) {
        driver.AddLine(raw);
        irc::ReceiveStep();
    }
    // Lines the client wrote since the last call.
    std::vector<std::string> Sent() { return driver.TakeWritten(); }

    // The front-most window of that name, or nullptr.
    RecordingDesktop::Window* Window(std::string_view name) { return desktop.Find(name); }
    int WindowCount(std::string_view name) const {
        int n = 0;
        for (const RecordingDesktop::Window& w : desktop.windows)
            n += w.name == name ? 1 : 0;
        return n;
    }
    // Every line the window of that name was given, oldest first; empty when there is none.
    std::vector<std::string> Shown(std::string_view name) {
        const RecordingDesktop::Window* w = Window(name);
        return w ? w->lines : std::vector<std::string>();
    }
    std::string Title(std::string_view name) {
        const RecordingDesktop::Window* w = Window(name);
        return w ? w->title : std::string("<no window>");
    }

    support::FakeTcpDriver driver;
    support::CountingSpeaker speaker;
    RecordingDesktop desktop;
};

} // namespace irctest
