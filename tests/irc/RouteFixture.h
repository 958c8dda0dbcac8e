#pragma once

#include "RecordingDesktop.h"
#include "irc/Settings.h"
#include "support/FakeTcpDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace irctest {

// The fake driver and a recording desktop in place of the windows; tests put windows on it.
class RouteFixture : public ::testing::Test {
protected:
    RouteFixture() {
        irc::ResetSettings();
        irc::installDesktopPort(&desktop);
        irc::NickName = "me";
    }
    ~RouteFixture() override { irc::ResetSettings(); }

    // Puts a window in front of the others; `width` is its text width.
    RecordingDesktop::Window& AddView(const std::string& name, int width = 40) {
        return desktop.Add(name, width);
    }

    support::FakeTcpDriver driver;
    RecordingDesktop desktop;
};

} // namespace irctest
