#pragma once

#include "RecordingDesktop.h"
#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "support/FakeTcpDriver.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>

namespace irctest {

// The fake driver and a recording desktop in place of the windows, on a clean program-wide
// state; tests put windows on it. The protocol code needs no application here, so this is not
// the shared headless one: the recording desktop is the point of these tests.
class RouteFixture : public ::testing::Test, private support::CleanProgramState {
protected:
    RouteFixture() {
        irc::installDesktopPort(&desktop);
        irc::NickName = "me";
        // Lines are composed here, not paced: the flood tests set their own rate.
        irc::Config.floodBurst = 1 << 20;
    }

    // Puts a window in front of the others; `width` is its text width.
    RecordingDesktop::Window& AddView(const std::string& name, int width = 40) {
        return desktop.Add(name, width);
    }

    support::FakeTcpDriver driver;
    RecordingDesktop desktop;
};

} // namespace irctest
