#pragma once

#include "app/IrcApp.h"
#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "support/HeadlessApp.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using support::TempHome;

// The temporary home comes before the application and goes after it, so nothing the program
// does on the way in or out touches the user's real files.
struct InTempHome {
    TempHome home;
};

// The application on the headless 80 x 25 screen with the fake clock and the fake TCP driver
// that records every line sent, in a temporary home so no real parameter file is touched.
class AppTest : public ::testing::Test,
                protected InTempHome,
                public support::HeadlessApp<app::TIrcApp> {
protected:
    AppTest() {
        // Lines are composed here, not paced: the flood tests set their own rate.
        irc::Config.floodBurst = 1 << 20;
    }

    // A key event for a printable character, with a scan code as a keyboard gives it.
    static tv::TEvent CharKey(char c) {
        std::uint8_t scan = tv::ScanCodeOfLetter(c);
        if (scan == 0)
            scan = 0x39;
        return tv::TEvent::Key(static_cast<tv::TKeyCode>(scan << 8 | static_cast<std::uint8_t>(c)));
    }
    void Type(const std::string& text) {
        for (char c : text)
            backend->PushEvent(CharKey(c));
    }

    // Runs `command` through the application's HandleEvent. While a modal box waits for input
    // the first time, `whenWaiting` runs (the screen can be read then) and pushes the keys.
    tv::TEvent Dispatch(std::uint16_t command, const std::function<void()>& whenWaiting = {}) {
        bool done = false;
        backend->OnEmpty = [&](tv::THeadlessBackend&) {
            if (done)
                return;
            done = true;
            if (whenWaiting)
                whenWaiting();
        };
        tv::TEvent e = tv::TEvent::Command(command);
        app->HandleEvent(e);
        backend->OnEmpty = nullptr;
        return e;
    }

    using HeadlessApp::Cells;
    // A row as characters, one per cell, so positions are columns.
    std::u32string Cells(int y) const {
        std::u32string r;
        for (int x = 0; x < app->Screen().size().x; ++x)
            r += app->Screen().at(x, y).ch;
        return r;
    }
};
