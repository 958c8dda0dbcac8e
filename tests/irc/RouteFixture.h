#pragma once

#include "RecordingView.h"
#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "support/FakeTcpDriver.h"
#include "tv/Application.h"
#include "tv/Desktop.h"
#include "tv/terminal/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace irctest {

// A headless application with the fake driver; tests put recording views on its desktop.
class RouteFixture : public ::testing::Test {
protected:
    RouteFixture() : app(std::make_unique<tv::THeadlessBackend>(tv::TPoint{80, 25})) {
        app.InitViews();
        irc::ResetSettings();
        irc::NickName = "me";
        // Lines are composed here, not paced: the flood tests set their own rate.
        irc::Config.floodBurst = 1 << 20;
    }
    ~RouteFixture() override { irc::ResetSettings(); }

    // Puts a recording view in front of the others; `width` is its text width.
    RecordingView& AddView(const std::string& name, int width = 40) {
        auto* v = new RecordingView(name, width);
        tv::TProgram::deskTop->Insert(v);
        return *v;
    }

    support::FakeTcpDriver driver;
    tv::TApplication app;
};

} // namespace irctest
