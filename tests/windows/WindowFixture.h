#pragma once

#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "platform/Clock.h"
#include "support/FakeTcpDriver.h"
#include "tv/Application.h"
#include "tv/Desktop.h"
#include "tv/terminal/HeadlessBackend.h"
#include "windows/SessionRoutes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace windowstest {

// A clock whose ticks and time of day the test sets, so names-list deadlines pass when the
// test says so.
class ManualClock final : public platform::Clock {
public:
    std::int32_t Ticks() const override { return ticks; }
    platform::TimeOfDay LocalTime() const override { return time; }
    std::int64_t MonotonicMs() const override {
        return static_cast<std::int64_t>(ticks / TicksPerSecond * 1000.0);
    }
    std::int32_t ticks = 1000;
    platform::TimeOfDay time;
};

// A headless 80 x 25 application with the fake TCP driver recording what is sent and a manual
// clock; the user's nick is "me".
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() {
        platform::installClock(&clock);
        auto screen = std::make_unique<tv::THeadlessBackend>(tv::TPoint{80, 25});
        backend = screen.get();
        app = std::make_unique<tv::TApplication>(std::move(screen));
        app->InitViews();
        irc::ResetSettings();
        irc::ResetClientConfig();
        irc::installDesktopPort(&routes);
        irc::NickName = "me";
    }
    ~WindowFixture() override {
        app.reset();
        irc::ResetSettings();
        irc::ResetClientConfig();
        platform::installClock(nullptr);
    }

    tv::TDesktop& Desktop() { return *tv::TProgram::deskTop; }
    // Row `y` of the screen as the views have drawn it.
    std::string ScreenRow(int y) { return tv::THeadlessBackend::RowText(app->Screen(), y); }
    std::vector<std::string> Sent() { return driver.TakeWritten(); }
    // Row `y` of `view` as drawn on the screen (the right half of a wide character skipped).
    std::string ViewRow(const tv::TView& view, int y) {
        const tv::TPoint at = view.MakeGlobal({0, y});
        std::string text;
        for (int x = 0; x < view.Size.x; ++x) {
            const tv::TScreenCell& cell = app->Screen().at(at.x + x, at.y);
            if (cell.width != 0)
                tv::AppendUtf8(text, cell.ch);
        }
        return text;
    }

    ManualClock clock;
    windows::TSessionRoutes routes;
    support::FakeTcpDriver driver;
    tv::THeadlessBackend* backend = nullptr;
    std::unique_ptr<tv::TApplication> app;
};

} // namespace windowstest
