// The application on a real terminal (a pseudo-terminal) whose reader has stopped reading: the
// screen cannot be written, and the connection must still be served.
#include "AppFixture.h"

#include "support/Pty.h"
#include "tv/terminal/NcursesBackend.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

namespace {

using ::testing::Contains;

class StalledTerminalTest : public AppTest {
protected:
    StalledTerminalTest() {
        ::setenv("TERM", "xterm-256color", 1);
        app.reset();
        backend = nullptr;
        app = std::make_unique<app::TIrcApp>(std::make_unique<tv::NcursesBackend>(
            tv::NcursesBackend::Options{pty.Slave(), pty.Slave(), 25}));
        app->InitViews();
    }
    // The terminal reads again, so giving it back at the end cannot block.
    ~StalledTerminalTest() override {
        for (int i = 0; i < 1000 && app->HeldOutputFd() >= 0; ++i) {
            pty.Drain(0);
            app->WriteHeldOutput();
        }
        pty.Drain(0);
        app.reset();
    }
    // One pass of the event loop's work: what arrived is handled, then the screen is flushed.
    void Pass() {
        app->Idle();
        app->FlushScreen();
    }

    support::Pty pty{120, 40};
};

TEST_F(StalledTerminalTest, APingIsAnsweredWhileTheTerminalTakesNothing) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:7000\r\n");
    pty.Type("\r"); // past the banner
    app->Startup();
    ASSERT_TRUE(app->Connected);
    driver.TakeWritten();
    // Nobody reads the terminal: received lines are drawn until it holds the output.
    for (int i = 0; i < 5000 && app->HeldOutputFd() < 0; ++i) {
        driver.AddLine(":irc.test NOTICE annie :line " + std::to_string(i) +
                       " of a burst long enough to fill the terminal quickly");
        Pass();
    }
    ASSERT_GE(app->HeldOutputFd(), 0);
    for (int i = 0; i < 20; ++i) {
        driver.AddLine(":irc.test NOTICE annie :more while stalled " + std::to_string(i));
        Pass();
    }
    driver.AddLine("PING :irc.test");
    Pass();
    Pass();
    EXPECT_THAT(driver.TakeWritten(), Contains("PONG :irc.test"));
    EXPECT_GE(app->HeldOutputFd(), 0); // still stalled: the answer did not wait for the screen
}

} // namespace
