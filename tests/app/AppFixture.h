#pragma once

#include "TempHome.h"
#include "app/IrcApp.h"
#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "platform/Clock.h"
#include "support/FakeTcpDriver.h"
#include "tv/Desktop.h"
#include "tv/terminal/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A clock the test sets by hand.
class ManualClock final : public platform::Clock {
public:
    platform::TimeOfDay now{12, 0, 0, 0};
    std::int32_t ticks = 1000;

    std::int32_t Ticks() const override { return ticks; }
    platform::TimeOfDay LocalTime() const override { return now; }
    std::int64_t MonotonicMs() const override { return ticks * 55; }
};

// The application on a headless 80 x 25 screen with a fake TCP driver that records every line
// sent, in a temporary home so no real parameter file is touched.
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        platform::installClock(&clock);
        irc::ResetSettings();
        // Lines are composed here, not paced: the flood tests set their own rate.
        irc::Config.floodBurst = 1 << 20;
        auto b = std::make_unique<tv::THeadlessBackend>(tv::TPoint{80, 25});
        backend = b.get();
        app = std::make_unique<app::TIrcApp>(std::move(b));
    }
    ~AppTest() override {
        app.reset();
        irc::ResetSettings();
        platform::installClock(nullptr);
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

    std::string Row(int y) const { return tv::THeadlessBackend::RowText(app->Screen(), y); }
    // A row as characters, one per cell, so positions are columns.
    std::u32string Cells(int y) const {
        std::u32string r;
        for (int x = 0; x < app->Screen().size().x; ++x)
            r += app->Screen().at(x, y).ch;
        return r;
    }
    std::string ScreenText() const {
        std::string s;
        for (int y = 0; y < app->Screen().size().y; ++y)
            s += Row(y) + "\n";
        return s;
    }
    bool OnScreen(const std::string& text) const {
        return ScreenText().find(text) != std::string::npos;
    }

    TempHome home;
    ManualClock clock;
    support::FakeTcpDriver driver;
    tv::THeadlessBackend* backend = nullptr;
    std::unique_ptr<app::TIrcApp> app;
};
