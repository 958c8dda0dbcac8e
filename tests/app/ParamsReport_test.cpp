// What the user sees of a parameter file that cannot be read or saved, and what the login
// makes of names with control characters.

#include "AppFixture.h"

#include "app/Commands.h"
#include "app/Params.h"
#include "platform/CommandLine.h"

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

// Collects the screen of each modal box in order, so a test can say which box came at which
// position as well as what it said.
class ParamsReportTest : public AppTest {
protected:
    // The arguments are process-wide, so they are emptied here even when an assertion ends a test
    // early.
    ~ParamsReportTest() override { platform::SetArguments(std::vector<std::string>{}); }

    // Runs the start-up sequence; each time a modal box waits, its screen is kept and `onBox`
    // answers it.
    void RunStartup(const std::function<void(int)>& onBox) {
        int boxes = 0;
        backend->OnEmpty = [&](tv::THeadlessBackend&) {
            screens.push_back(ScreenText());
            onBox(boxes++);
        };
        app->Startup();
        // The callback refers to `boxes` and `onBox`, which end with this call, so it must not
        // stay installed.
        backend->OnEmpty = nullptr;
    }
    std::vector<std::string> screens;
};

TEST_F(ParamsReportTest, AnUnreadableFileAtStartIsReportedBeforeTheSetupDialog) {
    // A directory takes the file's name in the current folder. It is chosen like a file would be,
    // and only the reading fails.
    std::filesystem::create_directories(home.Work() / "IRC.PRM");
    // Box 0 is the banner, box 1 the error and box 2 the setup dialog, which Esc closes. Enter in
    // the dialog would try to save.
    RunStartup([&](int box) { backend->PushKey(box == 2 ? tv::kbEsc : tv::kbEnter); });
    ASSERT_GE(screens.size(), 3u);
    EXPECT_NE(screens[1].find("Settings not read: Is a directory"), std::string::npos)
        << screens[1];
    EXPECT_NE(screens[1].find("Error"), std::string::npos) << screens[1];
    EXPECT_NE(screens[2].find("IRC setup"), std::string::npos) << screens[2];
}

TEST_F(ParamsReportTest, AFailedSaveFromTheSetupDialogIsReported) {
    TempHome::Write(home.Root() / "plainfile", "x");
    // The path runs through a regular file, so no folder can be made there and the save is bound
    // to fail.
    app::SetPrmPath((home.Root() / "plainfile" / "IRC.PRM").string());
    std::string shown;
    int boxes = 0;
    // The first box is the setup dialog, which gets a host and Enter; the next one is the report
    // of the failed save, kept in `shown` and closed with Enter.
    backend->OnEmpty = [&](tv::THeadlessBackend&) {
        if (boxes++ == 0) {
            Type("127.0.0.1:6668");
        } else {
            shown = ScreenText();
        }
        backend->PushKey(tv::kbEnter);
    };
    tv::TEvent e = tv::TEvent::Command(app::cmSetup);
    app->HandleEvent(e);
    backend->OnEmpty = nullptr;
    EXPECT_NE(shown.find("Settings not saved: Not a directory"), std::string::npos) << shown;
    EXPECT_EQ(irc::IrcHost.str(), "127.0.0.1:6668") << "kept for this run";
}

TEST_F(ParamsReportTest, ControlCharactersNeverReachTheLoginLines) {
    // The length of 49 is given because the data holds a NUL, at which a plain C string would end.
    // In the nick line the tab is dropped and the NUL ends the value, so "an\tnie\0junk" becomes
    // "annie".
    TempHome::Write(home.ConfigFile(), std::string("a\x01nn\x7f\r\nAnn\x07 \x1bSmith\r\n"
                                                   "an\tnie\0junk\r\n127.0.0.1:7000\r\n",
                                                   49));
    RunStartup([&](int) { backend->PushKey(tv::kbEnter); });
    EXPECT_EQ(driver.TakeWritten(), (Lines{"CAP LS 302", "USER ann 1 1 :Ann Smith", "NICK annie"}));
}

TEST_F(ParamsReportTest, ControlCharactersFromTheCommandLineAreDroppedToo) {
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn Smith\r\nannie\r\n127.0.0.1:7000\r\n");
    // The literal is split because "c" is a hexadecimal digit: written in one piece, "\x01ck"
    // would be read as the single escape \x01c followed by "k".
    platform::SetArguments(std::vector<std::string>{"ni\x01"
                                                    "ck\x02"});
    RunStartup([&](int) { backend->PushKey(tv::kbEnter); });
    EXPECT_EQ(driver.TakeWritten(), (Lines{"CAP LS 302", "USER ann 1 1 :Ann Smith", "NICK nick"}));
}

} // namespace
