#include "AppFixture.h"

#include "platform/CommandLine.h"

#include <filesystem>

namespace {

// The order of parameter file, command line and setup dialog at start-up, and the refusal of
// a bad port there and in the dialog.
class StartupOrderTest : public AppTest {
protected:
    // Runs start-up; `onBox` is called for each modal box with its number (the banner is 0)
    // and pushes the keys that answer it. The screen of each box is kept.
    void RunStartup(const std::function<void(int)>& onBox) {
        int boxes = 0;
        backend->OnEmpty = [&](tv::THeadlessBackend&) {
            screens.push_back(ScreenText());
            onBox(boxes++);
        };
        app->Startup();
        backend->OnEmpty = nullptr;
    }
    bool AnyScreenHas(const std::string& text) const {
        for (const std::string& s : screens)
            if (s.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> screens;
};

TEST_F(StartupOrderTest, ACommandLineHostOnAFreshAccountIsEnoughAndNothingIsSaved) {
    platform::SetArguments(std::vector<std::string>{"mynick", "127.0.0.1:7000"});
    RunStartup([&](int) { backend->PushKey(tv::kbEnter); });
    EXPECT_EQ(screens.size(), 1u) << "the banner only, no setup dialog";
    EXPECT_FALSE(AnyScreenHas("IRC setup"));
    EXPECT_TRUE(app->Connected);
    EXPECT_EQ(irc::ServerPort, 7000);
    EXPECT_EQ(driver.TakeWritten().back(), "NICK mynick");
    EXPECT_FALSE(std::filesystem::exists(home.ConfigFile()));
}

TEST_F(StartupOrderTest, WithoutAHostTheDialogShowsTheCommandLineNickAndOkSavesWhatItShows) {
    platform::SetArguments(std::vector<std::string>{"mynick"});
    std::string dialog;
    RunStartup([&](int box) {
        if (box == 1) {
            dialog = screens.back();
            Type("127.0.0.1:7000");
        }
        backend->PushKey(tv::kbEnter);
    });
    EXPECT_NE(dialog.find("IRC setup"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("mynick"), std::string::npos) << dialog;
    EXPECT_TRUE(app->Connected);
    EXPECT_EQ(driver.TakeWritten().back(), "NICK mynick");
    const std::string saved = TempHome::Read(home.ConfigFile());
    EXPECT_NE(saved.find("\r\nmynick\r\n127.0.0.1:7000\r\n"), std::string::npos) << saved;
}

TEST_F(StartupOrderTest, ACancelledDialogSavesNoCommandLineValue) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n\r\n");
    platform::SetArguments(std::vector<std::string>{"mynick"});
    RunStartup([&](int box) { backend->PushKey(box == 1 ? tv::kbEsc : tv::kbEnter); });
    EXPECT_TRUE(AnyScreenHas("IRC setup"));
    EXPECT_EQ(irc::NickName.str(), "mynick");
    EXPECT_EQ(TempHome::Read(home.ConfigFile()), "ann\r\nAnn\r\nannie\r\n\r\n");
}

// The port of the file or of the command line: either way nothing is looked up or dialled,
// and the session window says why.
TEST_F(StartupOrderTest, ABadPortIsRefusedInTheSessionWindowAndNotDialled) {
    const struct {
        std::vector<std::string> args;
        const char* fileHost;
        const char* shown;
    } cases[] = {
        {{}, "127.0.0.1:1740O", "127.0.0.1:1740O: \"1740O\" is not a port"},
        {{"annie", "127.0.0.1:174000"}, "127.0.0.1:7000", "127.0.0.1:174000: \"174000\" is not"},
        {{"annie", "127.0.0.1:"}, "127.0.0.1:7000", "127.0.0.1:: no port after the colon"},
    };
    for (const auto& c : cases) {
        TempHome::Write(home.ConfigFile(),
                        std::string("ann\r\nAnn\r\nannie\r\n") + c.fileHost + "\r\n");
        platform::SetArguments(c.args);
        screens.clear();
        RunStartup([&](int) { backend->PushKey(tv::kbEnter); });
        EXPECT_FALSE(app->Connected) << c.shown;
        EXPECT_TRUE(irc::ServerAddrs.empty()) << "not even looked up";
        EXPECT_TRUE(driver.TakeWritten().empty());
        app->Idle();
        EXPECT_TRUE(OnScreen(std::string("Error - cannot connect to ") + c.shown)) << ScreenText();
        // Start-up runs once per application: a fresh one for the next case.
        irc::ResetSettings();
        NewApp();
    }
}

TEST_F(StartupOrderTest, TheSetupDialogRefusesABadPortUntilItIsMended) {
    std::vector<std::string> seen;
    RunStartup([&](int box) {
        switch (box) {
        case 1: // the dialog: a bad port, then Ok
            Type("127.0.0.1:7000x");
            backend->PushKey(tv::kbEnter);
            break;
        case 2: // the refusal over the dialog
            seen.push_back(screens.back());
            backend->PushKey(tv::kbEnter);
            break;
        case 3: // back in the host field, which still holds the text: mend it and press Ok
            seen.push_back(screens.back());
            backend->PushKey(tv::kbBack);
            backend->PushKey(tv::kbEnter);
            break;
        default:
            backend->PushKey(tv::kbEnter);
        }
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("\"7000x\" is not a port"), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find("IRC setup"), std::string::npos) << seen[1];
    EXPECT_EQ(seen[1].find("is not a port"), std::string::npos) << "the box is gone";
    EXPECT_TRUE(app->Connected);
    EXPECT_EQ(irc::IrcHost.str(), "127.0.0.1:7000");
    const std::string saved = TempHome::Read(home.ConfigFile());
    EXPECT_NE(saved.find("\r\n127.0.0.1:7000\r\n"), std::string::npos) << saved;
}

TEST_F(StartupOrderTest, CancelAfterARefusedPortSavesNothing) {
    RunStartup([&](int box) {
        if (box == 1)
            Type("host:");
        backend->PushKey(box == 3 ? tv::kbEsc : tv::kbEnter);
    });
    EXPECT_FALSE(std::filesystem::exists(home.ConfigFile()));
    EXPECT_TRUE(irc::IrcHost.empty());
}

} // namespace
