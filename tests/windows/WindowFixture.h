#pragma once

#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "support/HeadlessApp.h"
#include "windows/SessionRoutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace windowstest {

// The shared headless application (80 x 25, fake clock and TCP driver, clean program-wide
// state) with the session windows' routes installed as the protocol code's desktop; the user's
// nick is "me". Tests set `clock.ticks` to let names-list deadlines pass, and `clock.now` for
// the time stamps, which show midnight until they do.
class WindowFixture : public ::testing::Test, public support::HeadlessApp<> {
protected:
    WindowFixture() {
        clock.now = {};
        irc::installDesktopPort(&routes);
        irc::NickName = "me";
        // Lines are composed here, not paced: the flood tests set their own rate.
        irc::Config.floodBurst = 1 << 20;
    }
    // The windows go before the routes that reach them.
    ~WindowFixture() override { app.reset(); }

    tv::TDesktop& Desktop() const { return Desk(); }
    // Row `y` of the screen as the views have drawn it.
    std::string ScreenRow(int y) const { return Row(y); }
    std::vector<std::string> Sent() { return driver.TakeWritten(); }

    windows::TSessionRoutes routes;
};

} // namespace windowstest
