/*
 * Drives the application's prompts and its setup dialog with scripted keys, then checks the lines
 * sent, the windows opened, the irc globals and the saved parameter file. Prompt makes one round
 * trip: it empties the driver's record, dispatches a command whose callback notes the screen and
 * queues keys, and returns what was written. Tests that need other keys or several fields call
 * Dispatch themselves, so they have to take the driver's record on their own. The setup tests use
 * the same fixture with known field values and a parameter path below the temporary home.
 */
#include "AppFixture.h"

#include "app/Commands.h"
#include "app/Params.h"
#include "irc/SessionState.h"
#include "windows/SessionWindow.h"

namespace {

using namespace app;

class DialogTest : public AppTest {
protected:
    // Runs a prompt command: notes the screen while it waits, types `text`, ends with `key`.
    std::vector<std::string> Prompt(std::uint16_t command, const std::string& text,
                                    tv::TKeyCode key = tv::kbEnter) {
        // Drops lines left by an earlier command, so that the returned list holds the output of
        // this one alone.
        driver.TakeWritten();
        const tv::TEvent e = Dispatch(command, [&] {
            // Noted before any key is queued, so `shown` has the prompt with its initial text and
            // not the typed one.
            shown = ScreenText();
            Type(text);
            backend->PushKey(key);
        });
        EXPECT_EQ(e.what, tv::evNothing) << "the command is cleared whatever the outcome";
        return driver.TakeWritten();
    }
    // Screen text of the latest Prompt call. It is a member because the return value already
    // carries the sent lines, and the next call overwrites it.
    std::string shown;
};

using Lines = std::vector<std::string>;

// A name without a hash, an empty one and Esc must each send nothing. The last name has 71
// characters and must arrive uncut.
TEST_F(DialogTest, JoinSendsTheJoinLineOnlyForANameWithAHash) {
    const struct {
        std::string typed;
        tv::TKeyCode key;
        Lines sent;
    } cases[] = {
        {"#zendrel", tv::kbEnter, {"JOIN #zendrel"}},
        {"zendrel", tv::kbEnter, {}},
        {"", tv::kbEnter, {}},
        {"#zendrel", tv::kbEsc, {}},
        {"#" + std::string(70, 'a'), tv::kbEnter, {"JOIN #" + std::string(70, 'a')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prompt(cmJoin, c.typed, c.key), c.sent) << c.typed;
        EXPECT_NE(shown.find("Enter channel to join"), std::string::npos) << shown;
    }
}

TEST_F(DialogTest, InviteOnlyJoinsThenSetsTheChannelInviteOnly) {
    // One prompt gives two lines, and their order counts: the channel is joined before its mode is
    // set.
    EXPECT_EQ(Prompt(cmInviteOnly, "#secret"), (Lines{"JOIN #secret", "MODE #secret +i"}));
    EXPECT_NE(shown.find("Enter channel to join"), std::string::npos);
    EXPECT_EQ(Prompt(cmInviteOnly, "secret"), Lines{});
    EXPECT_EQ(Prompt(cmInviteOnly, "#" + std::string(30, 'b')),
              (Lines{"JOIN #" + std::string(30, 'b'), "MODE #" + std::string(30, 'b') + " +i"}));
}

// The session window of that name on the desktop, or nullptr.
windows::TSessionWindow* WindowNamed(std::string_view name) {
    windows::TSessionWindow* found = nullptr;
    tv::TProgram::deskTop->ForEach([&](tv::TView* v) {
        // The loop runs on after a match, so `!found` keeps the first window of that name. The
        // cast skips views of other types.
        if (auto* w = dynamic_cast<windows::TSessionWindow*>(v); w && !found && w->Name == name)
            found = w;
    });
    return found;
}

TEST_F(DialogTest, QueryOpensAWindowForTheNameAndSendsNothing) {
    EXPECT_EQ(Prompt(cmQuery, "Some Nick"), Lines{});
    EXPECT_NE(shown.find("Enter name to talk to"), std::string::npos);
    // The window's Name is the typed text in lower case without the blank, while its title keeps
    // the text as typed: "Some Nick" is found as "somenick".
    windows::TSessionWindow* w = WindowNamed("somenick");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title, "Query session to Some Nick");
    // Asking again opens a second window; Cancel opens none.
    Prompt(cmQuery, "Some Nick");
    Prompt(cmQuery, "other", tv::kbEsc);
    int windowsOpen = 0;
    tv::TProgram::deskTop->ForEach(
        [&](tv::TView* v) { windowsOpen += dynamic_cast<windows::TSessionWindow*>(v) != nullptr; });
    EXPECT_EQ(windowsOpen, 2);
}

TEST_F(DialogTest, QueryTakesUpTo255Characters) {
    // Of 300 typed characters 255 remain. The lookup compares the whole name, so a cut one
    // character earlier or later finds no window.
    Prompt(cmQuery, std::string(300, 'q'));
    EXPECT_NE(WindowNamed(std::string(255, 'q')), nullptr);
}

TEST_F(DialogTest, NickOpensWithTheCurrentNickAndSendsTheNewOne) {
    irc::NickName = "annie";
    // Nothing is typed, so Enter sends the nick the prompt opened with, even though it is the
    // current one.
    EXPECT_EQ(Prompt(cmNick, ""), Lines{"NICK annie"});
    EXPECT_NE(shown.find("Enter new nickname"), std::string::npos);
    EXPECT_NE(shown.find("annie"), std::string::npos);

    driver.TakeWritten();
    Dispatch(cmNick, [&] {
        // End comes first because typing would replace the offered text, as "bob" replaces "annie"
        // in a later test. From the end, "2" is appended and gives annie2.
        backend->PushKey(tv::kbEnd);
        Type("2");
        backend->PushKey(tv::kbEnter);
    });
    EXPECT_EQ(driver.TakeWritten(), Lines{"NICK annie2"});
    // Registered is not set in this test, and the new nick is stored at once. The test with
    // Registered set expects the old nick to stay.
    EXPECT_EQ(irc::NickName.str(), "annie2");

    EXPECT_EQ(Prompt(cmNick, "zzz", tv::kbEsc), Lines{});
    EXPECT_EQ(irc::NickName.str(), "annie2");
}

TEST_F(DialogTest, ANickIsNeverCut) {
    // With no current nick the field starts empty, so the 40 typed characters are all that is
    // sent.
    irc::NickName = "";
    EXPECT_EQ(Prompt(cmNick, std::string(40, 'n')), Lines{"NICK " + std::string(40, 'n')});
}

// Once the server has welcomed us it says what our nick is: a refused one changes nothing.
TEST_F(DialogTest, AfterTheWelcomeTheNickWaitsForTheServer) {
    irc::NickName = "annie";
    irc::session().Registered = true;
    EXPECT_EQ(Prompt(cmNick, "bob"), Lines{"NICK bob"});
    EXPECT_EQ(irc::NickName.str(), "annie");
}

TEST_F(DialogTest, JoinOffersTheLatestInvitation) {
    irc::session().LatestInvite = "#trap";
    // Enter alone is enough to send the JOIN, so the invitation has to be in the input line when
    // the prompt opens.
    EXPECT_EQ(Prompt(cmJoin, "", tv::kbEnter), Lines{"JOIN #trap"});
}

class SetupDialogTest : public DialogTest {
protected:
    void SetUp() override {
        // Ok writes to this path, so the tests can read the file back below the temporary home.
        // The four values set next all differ, which makes a swapped field show up.
        app::SetPrmPath((home.Root() / "saved" / "IRC.PRM").string());
        irc::UserName = "ann";
        irc::FullName = "Ann Smith";
        irc::NickName = "annie";
        irc::IrcHost = "old.host";
    }
};

TEST_F(SetupDialogTest, ShowsTheFourFieldsWithTheirValuesAndTheButtons) {
    std::vector<std::u32string> rows;
    Dispatch(cmSetup, [&] {
        // The rows must be copied inside the callback, while the dialog is still open; the Esc
        // queued afterwards closes it. UTF-32 text has one element for a cell, so find() returns a
        // screen column. In UTF-8 each frame character would take three bytes and shift the
        // result.
        for (int y = 0; y < 25; ++y)
            rows.push_back(Cells(y));
        backend->PushKey(tv::kbEsc);
    });
    // Stops here if the callback never ran, since the checks below index into the rows.
    ASSERT_EQ(rows.size(), 25u);
    // The dialog covers the desktop less 5 on every side: rows 6..18, columns 5..74. The fields
    // are on its rows 1..4, labels from its column 1 and input lines from its column 12, each
    // drawn one cell in.
    EXPECT_NE(rows[6].find(U"IRC setup"), std::u32string::npos);
    // Two opposite corners fix the whole frame. The desktop is rows 1 to 23 of the 25, so the
    // dialog runs from 1 + 5 = 6 to 23 - 5 = 18, and its last column is 79 - 5 = 74.
    EXPECT_EQ(rows[6][5], U'\u2554');
    EXPECT_EQ(rows[18][74], U'\u255D');
    const struct {
        int y;
        const char32_t* label;
        const char32_t* value;
    } fields[] = {{7, U"IRC Host", U"old.host"},
                  {8, U"Name", U"ann"},
                  {9, U"Full name", U"Ann Smith"},
                  {10, U"Nick name", U"annie"}};
    for (const auto& f : fields) {
        // Labels start at 5 + 1 + 1 = 7 and values at 5 + 12 + 1 = 18: dialog edge, column inside
        // the dialog, and the one cell of indent.
        EXPECT_EQ(rows[f.y].find(f.label), 7u) << f.y;
        EXPECT_EQ(rows[f.y].find(f.value), 18u) << f.y;
    }
    // The buttons: dialog rows 9..11, columns 2..12 and 12..22.
    EXPECT_EQ(rows[15].find(U"Ok"), 10u);
    EXPECT_EQ(rows[15].find(U"Cancel"), 18u);
}

TEST_F(SetupDialogTest, OkStoresTheFieldsAndWritesTheFileHostFirst) {
    Dispatch(cmSetup, [&] {
        // Typing replaces the selected text of the focused field, which is the host.
        Type("127.0.0.1:6668");
        // Tab goes on in the order host, name, full name, nick, and each field it reaches has its
        // text selected, so typing replaces the old value.
        backend->PushKey(tv::kbTab);
        Type("bob");
        backend->PushKey(tv::kbTab);
        Type("Bob Jones");
        backend->PushKey(tv::kbTab);
        Type("bobby");
        backend->PushKey(tv::kbEnter);
    });
    EXPECT_EQ(irc::IrcHost.str(), "127.0.0.1:6668");
    EXPECT_EQ(irc::UserName.str(), "bob");
    EXPECT_EQ(irc::FullName.str(), "Bob Jones");
    EXPECT_EQ(irc::NickName.str(), "bobby");
    // The file's order differs from the dialog's: name, full name, nick, and the host as the last
    // line, each ended by CR LF.
    EXPECT_EQ(TempHome::Read(home.Root() / "saved" / "IRC.PRM"),
              "bob\r\nBob Jones\r\nbobby\r\n127.0.0.1:6668\r\n");
    EXPECT_TRUE(driver.TakeWritten().empty()) << "not connected: no nick to announce";
}

TEST_F(SetupDialogTest, OkWhileConnectedSendsNickOnlyForADifferentNick) {
    app->Connected = true;
    // The cases build on each other, since each run starts with the nick the one before stored:
    // annie to bobby is sent, bobby to bobby is not, and bobby to Bobby is, so a change of case
    // counts as a different nick.
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"bobby", {"NICK bobby"}},
        {"bobby", {}},
        {"Bobby", {"NICK Bobby"}},
    };
    for (const auto& [typed, sent] : cases) {
        SCOPED_TRACE(typed);
        driver.TakeWritten();
        Dispatch(cmSetup, [&] {
            // Three Tabs lead from the host, which has the focus first, to the nick.
            for (int field = 0; field < 3; ++field)
                backend->PushKey(tv::kbTab);
            Type(typed);
            backend->PushKey(tv::kbEnter);
        });
        EXPECT_EQ(irc::NickName.str(), typed);
        EXPECT_EQ(driver.TakeWritten(), sent);
    }
}

TEST_F(SetupDialogTest, CancelWhileConnectedSendsNothing) {
    app->Connected = true;
    driver.TakeWritten();
    Dispatch(cmSetup, [&] {
        for (int field = 0; field < 3; ++field)
            backend->PushKey(tv::kbTab);
        // A nick that Ok would send, so that silence here comes from the Esc and not from an
        // unchanged field.
        Type("bobby");
        backend->PushKey(tv::kbEsc);
    });
    EXPECT_EQ(irc::NickName.str(), "annie");
    EXPECT_TRUE(driver.TakeWritten().empty());
}

TEST_F(SetupDialogTest, CancelChangesNothing) {
    // These lines match none of the field values, so a rewrite of the file would show even if the
    // values written were the old ones.
    TempHome::Write(home.Root() / "saved" / "IRC.PRM", "x\r\ny\r\nz\r\nw\r\n");
    Dispatch(cmSetup, [&] {
        Type("new.host");
        backend->PushKey(tv::kbEsc);
    });
    EXPECT_EQ(irc::IrcHost.str(), "old.host");
    EXPECT_EQ(irc::NickName.str(), "annie");
    EXPECT_EQ(TempHome::Read(home.Root() / "saved" / "IRC.PRM"), "x\r\ny\r\nz\r\nw\r\n");
}

} // namespace
