/*
 * Drives the program's start-up from outside, with a headless screen backend, a fake network
 * driver and a temporary home directory. A test may first write a settings file or set arguments.
 * It then runs start-up while a callback answers each modal box with keys, and finally checks the
 * saved file, the lines sent to the server, the shared `irc` settings and the session window. What
 * happens after start-up is stepped by hand with `Idle` or run in the full event loop, which needs
 * a queued key or a posted quit to end.
 */
#include "AppFixture.h"

#include "app/Params.h"
#include "platform/CommandLine.h"
#include "windows/LineView.h"
#include "windows/SessionWindow.h"

namespace {

using Lines = std::vector<std::string>;

class StartupTest : public AppTest {
protected:
    // Runs the start-up sequence; `onBox` is called each time a modal box waits for input,
    // with the count of boxes so far, and pushes the keys that answer it.
    void RunStartup(const std::function<void(int)>& onBox) {
        // The handler holds this local and `onBox` by reference, so it is valid only during this
        // call. That is why `OnEmpty` is cleared again right after `Startup` returns.
        int boxes = 0;
        backend->OnEmpty = [&](tv::THeadlessBackend&) {
            // The screen is taken before the box is answered, so `screens[i]` shows box number i
            // as the user would first see it.
            screens.push_back(ScreenText());
            onBox(boxes++);
        };
        app->Startup();
        backend->OnEmpty = nullptr;
    }
    windows::TSessionWindow* SessionWindow() {
        windows::TSessionWindow* found = nullptr;
        tv::TProgram::deskTop->ForEach([&](tv::TView* v) {
            // The cast gives null for other kinds of view, and those are skipped. Among session
            // windows only one with an empty `Name` counts. If several matched, the last one
            // visited would win, and with none the result stays null.
            if (auto* w = dynamic_cast<windows::TSessionWindow*>(v); w && w->Name.empty())
                found = w;
        });
        return found;
    }
    std::vector<std::string> SessionLines() {
        std::vector<std::string> lines;
        // Without a session window the result is an empty list, so a test that needs lines must
        // check the count before it indexes.
        if (windows::TSessionWindow* w = SessionWindow())
            for (int i = 0; i < w->LineView->LineCount(); ++i)
                lines.emplace_back(w->LineView->LineAt(i));
        return lines;
    }
    // Runs the event loop until the user's Alt-X ends it.
    void RunUntilExit() {
        // Alt-X is pushed only once the queue has run dry, so keys already waiting are handled
        // before the program is told to end.
        backend->OnEmpty = [](tv::THeadlessBackend& b) { b.PushKey(tv::kbAltX); };
        app->Run();
        backend->OnEmpty = nullptr;
    }
    std::vector<std::string> screens;
};

TEST_F(StartupTest, FirstRunShowsTheBannerAsksForTheSettingsSavesThemAndLogsIn) {
    RunStartup([&](int box) {
        if (box == 0) {
            backend->PushKey(tv::kbEnter);
        } else if (box == 1) {
            // The box asks in another order than the file keeps: host, user name, full name, nick
            // here, but user name, full name, nick, host in the saved file. The comparison with
            // the file's text below therefore also checks that each value landed in its own field.
            Type("127.0.0.1:7000");
            for (const char* value : {"ann", "Ann Smith", "annie"}) {
                backend->PushKey(tv::kbTab);
                Type(value);
            }
            backend->PushKey(tv::kbEnter);
        }
    });
    // The two boxes must have appeared before `screens[0]` and `screens[1]` are read. A fatal
    // assertion stops the test here instead of letting it index past the end.
    ASSERT_GE(screens.size(), 2u);
    const std::string& banner = screens[0];
    EXPECT_NE(banner.find("Information"), std::string::npos) << banner;
    EXPECT_NE(banner.find("Zendrel IRC 1.00 Rev A for Zendrel TCP"), std::string::npos);
    EXPECT_NE(screens[1].find("IRC setup"), std::string::npos) << screens[1];

    EXPECT_EQ(TempHome::Read(home.ConfigFile()), "ann\r\nAnn Smith\r\nannie\r\n127.0.0.1:7000\r\n");
    EXPECT_TRUE(app->Connected);
    EXPECT_EQ(irc::ServerPort, 7000);
    // The full name follows a colon, so its blank does not split it.
    EXPECT_EQ(driver.TakeWritten(), (Lines{"CAP LS 302", "USER ann 1 1 :Ann Smith", "NICK annie"}));

    windows::TSessionWindow* session = SessionWindow();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Title, "IRC session");
    EXPECT_EQ(session->GetBounds(), tv::TRect(0, 0, 80, 11));
    EXPECT_NE(session->Options & tv::ofTileable, 0);
}

TEST_F(StartupTest, TheBannerCentresItsLinesInABoxFiveCellsInFromEachEdge) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:7000\r\n");
    std::vector<std::u32string> rows;
    RunStartup([&](int box) {
        // Rows are collected at the first box only. A second box would append another 25 and break
        // the count checked below.
        if (box == 0)
            for (int y = 0; y < 25; ++y)
                rows.push_back(Cells(y));
        backend->PushKey(tv::kbEnter);
    });
    ASSERT_EQ(rows.size(), 25u);
    // Desktop (5,5)-(75,20) is screen rows 6..20, columns 5..74.
    EXPECT_EQ(rows[6][5], U'\u2554');
    // The right and bottom bounds are exclusive and the desktop starts one row down the screen, so
    // the corner is at column 75 - 1 = 74 and row 20 - 1 + 1 = 20.
    EXPECT_EQ(rows[20][74], U'\u255D');
    const std::u32string line = U"Zendrel IRC 1.00 Rev A for Zendrel TCP";
    int found = -1;
    // Rows 6 and 20 are the frame, so only the rows between them are searched.
    for (int y = 7; y < 20; ++y)
        if (rows[y].find(line) != std::u32string::npos)
            found = y;
    ASSERT_GE(found, 0);
    const int left = static_cast<int>(rows[found].find(line));
    // The line is 38 characters long. Centred in columns 5 to 74 it starts at column 21, and 21 +
    // 19 gives 40; the tolerance allows for rounding to either side.
    const int middle = left + static_cast<int>(line.size()) / 2;
    EXPECT_NEAR(middle, 40, 1) << "centred in the box";
}

TEST_F(StartupTest, CommandLineOverridesNickAndHostWithoutSavingThem) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn Smith\r\nannie\r\nold.host\r\n");
    platform::SetArguments(std::vector<std::string>{"-v", "nick2", "127.0.0.2:7001"});
    RunStartup([&](int) { backend->PushKey(tv::kbEnter); });
    EXPECT_EQ(screens.size(), 1u) << "only the banner: the host is known";
    EXPECT_EQ(irc::NickName.str(), "nick2");
    EXPECT_EQ(irc::IrcHost.str(), "127.0.0.2:7001");
    EXPECT_EQ(irc::ServerAddrs, (std::vector{net::HostAddress::V4({127, 0, 0, 2})}));
    EXPECT_EQ(irc::ServerPort, 7001);
    // Only the nick differs from the settings file. The user name and full name still come from
    // it, so an override replaces single values and not the whole set.
    EXPECT_EQ(driver.TakeWritten(), (Lines{"CAP LS 302", "USER ann 1 1 :Ann Smith", "NICK nick2"}));
    EXPECT_EQ(TempHome::Read(home.ConfigFile()), "ann\r\nAnn Smith\r\nannie\r\nold.host\r\n");
}

TEST_F(StartupTest, AHostThatCannotBeFoundIsReportedInTheSessionWindowNotOverTheScreen) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\nno-such-host-zendrel\r\n");
    RunStartup([&](int) { backend->PushKey(tv::kbEnter); });
    app->Idle();
    EXPECT_TRUE(OnScreen("Error - unable to locate no-such-host-zendrel")) << ScreenText();
    const Lines lines = SessionLines();
    // The look-up notice comes first and the error follows it, so at least two lines must be there
    // before the first is read.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "-- Looking up no-such-host-zendrel");
}

TEST_F(StartupTest, ReceptionHandlesOneLinePerIdlePassAndTheServerGoingAwayEndsTheRun) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:7000\r\n");
    RunStartup([&](int) { backend->PushKey(tv::kbEnter); });
    ASSERT_TRUE(app->Connected);
    driver.AddLine(":irc.test NOTICE annie :first");
    driver.AddLine(":irc.test NOTICE annie :second");
    app->Idle();
    EXPECT_TRUE(OnScreen("first"));
    EXPECT_FALSE(OnScreen("second"));
    // The second line is still waiting in the driver, and the program has to report that as work
    // left to do.
    EXPECT_TRUE(app->HasPendingWork());
    app->Idle();
    EXPECT_TRUE(OnScreen("second"));

    irc::Config.reconnect = false; // the old ending; reconnecting is tested on its own
    driver.CloseByPeer();
    // No key handler is set here, so nothing pushes Alt-X. The test gets past this call only if
    // the lost connection itself ends the loop.
    app->Run(); // ends through the quit the receive step posts
    SUCCEED();
}

TEST_F(StartupTest, ARefusedConnectionSendsNoLoginYetTheSessionWindowOpensAndTheProgramRuns) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:7000\r\n");
    // Must be set before start-up runs, because the connection is opened during it.
    driver.refuseOpens = true;
    RunStartup([&](int) { backend->PushKey(tv::kbEnter); });

    ASSERT_EQ(driver.opens.size(), 1u);
    EXPECT_EQ(driver.opens[0].address, (net::IpAddress{127, 0, 0, 1}));
    EXPECT_EQ(driver.opens[0].port, 7000);
    EXPECT_FALSE(app->Connected);
    EXPECT_TRUE(driver.TakeWritten().empty()) << "no USER or NICK line";
    windows::TSessionWindow* session = SessionWindow();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Title, "IRC session");
    const Lines lines = SessionLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "-- Connecting to 127.0.0.1:7000");
    EXPECT_EQ(lines[1], "-- 127.0.0.1:7000 refused the connection");
    // `rfind` with position 0 can match only at the very start, so this is a prefix test that
    // leaves the rest of the line, which may vary, unchecked.
    EXPECT_EQ(lines[2].rfind("-- Reconnecting in ", 0), 0u) << lines[2];

    // Without a connection no receive step runs, whatever the driver holds.
    driver.AddLine(":irc.test NOTICE annie :never read");
    app->Idle();
    EXPECT_EQ(driver.ReadCalls(), 0);
    EXPECT_EQ(driver.StatusCalls(), 0);
    RunUntilExit();
    EXPECT_TRUE(driver.TakeWritten().empty());
}

TEST_F(StartupTest, ACancelledSetupWithNoHostGoesOnToResolveAndOpenAndStillRuns) {
    driver.refuseOpens = true;
    // Enter closes the banner, and Esc cancels the setup box and whatever box might follow it.
    RunStartup([&](int box) { backend->PushKey(box == 0 ? tv::kbEnter : tv::kbEsc); });

    ASSERT_GE(screens.size(), 2u);
    EXPECT_NE(screens[1].find("IRC setup"), std::string::npos) << screens[1];
    EXPECT_TRUE(irc::IrcHost.empty());
    EXPECT_FALSE(std::filesystem::exists(home.ConfigFile())) << "Cancel writes nothing";
    // The failed look-up is reported, and the open is still tried, with the address that the
    // look-up left and the default port.
    EXPECT_EQ(SessionLines(), (Lines{"Error - unable to locate "}));
    ASSERT_EQ(driver.opens.size(), 1u);
    EXPECT_EQ(driver.opens[0].address, (net::IpAddress{}));
    EXPECT_EQ(driver.opens[0].port, 6667);
    EXPECT_FALSE(app->Connected);
    EXPECT_TRUE(driver.TakeWritten().empty());
    RunUntilExit();
}

} // namespace
