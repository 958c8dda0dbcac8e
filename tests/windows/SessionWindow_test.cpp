/*
 * Drives session windows inside a whole application that runs on a headless backend, from opening
 * and layout to typing, closing and the channel prompts. Keys and commands go in through the
 * fixture. The outcome is read from the lines sent, the lines shown, the screen rows and the state
 * of the views. Sent() hands out what was sent since it was last asked, so a check that follows
 * another sees only newer lines. Modal boxes block the test that opens them, so they are answered
 * from the backend's OnEmpty hook, which runs when no input is left. What a window does on close,
 * Enter or a channel command depends on its name: empty for the session, '#' for a channel,
 * "$list" for the listing, otherwise a query.
 */
#include "SessionFixture.h"
#include "tv/Desktop.h"
#include "tv/InputLine.h"
#include "tv/MsgBox.h"
#include "tv/ScrollBar.h"

#include <string>
#include <vector>

namespace windowstest {
namespace {

using windows::UsedWindowNumbers;

class SessionWindowTest : public SessionFixture {};

// Screen rows are padded with blanks to the full width; this removes the padding so that a row can
// be compared with the text alone.
std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

tv::TScrollBar* BarOf(const tv::TScroller& view, bool vertical) {
    return vertical ? view.VScrollBar : view.HScrollBar;
}

TEST_F(SessionWindowTest, OpensOverTheLowerHalfOfTheDesktopWithItsPartsInPlace) {
    Window& w = OpenChannel();
    // The desktop is 80 x 23 (rows 1 to 23 of the screen).
    EXPECT_EQ(w.GetBounds(), tv::TRect(0, 11, 80, 23));
    // The bounds below are in the window's own coordinates, with right and bottom edges exclusive.
    // With H at 12 the line view takes rows 1 to 9, the input line row 10 and the horizontal bar
    // row 11.
    const int W = 80, H = 12;
    struct Part {
        const char* what;
        tv::TView* view;
        tv::TRect bounds;
        std::uint8_t growMode;
    };
    // The names list, its count row and its bar lie over the right end of the line view and do not
    // narrow it: the view runs to column 78, while the list begins at column 69.
    const Part parts[] = {
        {"horizontal bar", BarOf(*w.LineView, false), tv::TRect(1, H - 1, W - 1, H), 0},
        {"vertical bar", BarOf(*w.LineView, true), tv::TRect(W - 1, 1, W, H - 1), 0},
        {"line view", w.LineView, tv::TRect(1, 1, W - 1, H - 2), 0x0C},
        {"input line", w.InputLine, tv::TRect(1, H - 2, W - 1, H - 1), 0x0E},
        {"names list", w.NamesList, tv::TRect(W - 11, 2, W - 2, H - 2), 0x0D},
        {"names count", w.NamesList->CountRow, tv::TRect(W - 11, 1, W - 1, 2), 0x05},
        {"names bar", w.NamesList->VScrollBar, tv::TRect(W - 2, 2, W - 1, H - 2), 0x0D},
    };
    for (const Part& p : parts) {
        ASSERT_NE(p.view, nullptr) << p.what;
        EXPECT_EQ(p.view->Owner, &w) << p.what;
        EXPECT_EQ(p.view->GetBounds(), p.bounds) << p.what;
        // A zero in the table means that the grow mode is not checked, not that it has to be zero.
        if (p.growMode != 0) {
            EXPECT_EQ(p.view->GrowMode, p.growMode) << p.what;
        }
    }
    // A view with ofPreProcess sees keys before the focused one does. The vertical bar needs that
    // to scroll while the input line has the focus; the horizontal bar must not have it, or it
    // would take Left and Right away from the typing.
    EXPECT_TRUE(w.LineView->VScrollBar->Options & tv::ofPreProcess);
    EXPECT_FALSE(w.LineView->HScrollBar->Options & tv::ofPreProcess);
    EXPECT_EQ(w.LineView->LineLimit, 200);
    EXPECT_EQ(w.InputLine->MaxLen, 2048);
    EXPECT_TRUE(w.NamesList->Options & tv::ofSelectable);
    EXPECT_TRUE(w.NamesList->GetState(tv::sfVisible));
    EXPECT_EQ(w.NamesList->Range, 0);
    EXPECT_EQ(w.NamesList->NumCols, 1);
    // Later insertions lie on top; the input line holds the focus.
    const std::vector<tv::TView*> expectedOrder = {
        w.NamesList->CountRow, w.NamesList, w.NamesList->VScrollBar,
        w.InputLine,           w.LineView,  w.LineView->VScrollBar,
        w.LineView->HScrollBar};
    const auto& subViews = w.SubViews();
    // The size has to be checked first, because std::equal reads as many entries from the window's
    // views as the expected list holds. Views behind these are allowed and not compared.
    ASSERT_GE(subViews.size(), expectedOrder.size());
    EXPECT_TRUE(std::equal(expectedOrder.begin(), expectedOrder.end(), subViews.begin()));
    EXPECT_EQ(w.Current, w.InputLine);
}

// Whatever size the window takes, its parts keep the places the layout gives them.
void ExpectLayout(const windows::TSessionWindow& w) {
    const int W = w.Size.x, H = w.Size.y;
    EXPECT_EQ(w.LineView->HScrollBar->GetBounds(), tv::TRect(1, H - 1, W - 1, H));
    EXPECT_EQ(w.LineView->VScrollBar->GetBounds(), tv::TRect(W - 1, 1, W, H - 1));
    EXPECT_EQ(w.LineView->GetBounds(), tv::TRect(1, 1, W - 1, H - 2));
    EXPECT_EQ(w.InputLine->GetBounds(), tv::TRect(1, H - 2, W - 1, H - 1));
    // Only channel windows have a names list; for the others the pointer is null and the first
    // four parts are all there is to check.
    if (w.NamesList != nullptr) {
        EXPECT_EQ(w.NamesList->GetBounds(), tv::TRect(W - 11, 2, W - 2, H - 2));
        EXPECT_EQ(w.NamesList->CountRow->GetBounds(), tv::TRect(W - 11, 1, W - 1, 2));
        EXPECT_EQ(w.NamesList->VScrollBar->GetBounds(), tv::TRect(W - 2, 2, W - 1, H - 2));
    }
}

TEST_F(SessionWindowTest, KeepsItsProportionsAndLayoutWhenTheScreenChangesSize) {
    Window& w = OpenChannel();
    backend->SetSize({160, 49});
    // Setting the backend's size changes nothing in the views until the application takes it over.
    // The window's top then keeps its share of the desktop: row 11 of 23 becomes 11 * 47 / 23, cut
    // to 22.
    app->ApplyScreenSize();
    // The desktop grew from 80 x 23 to 160 x 47; the window still fills its lower half.
    EXPECT_EQ(w.GetBounds(), tv::TRect(0, 22, 160, 47));
    ExpectLayout(w);
    // A window moved and sized directly, here to 50 x 20, has to lay out its parts by the same
    // rule as one that grew with the screen.
    w.Locate(tv::TRect(10, 5, 60, 25));
    ExpectLayout(w);
}

TEST_F(SessionWindowTest, IsAPlainWindowWithANumberAndTakesTheFront) {
    Window& first = Open("IRC session", "");
    Window& w = OpenChannel();
    // The session window opened first holds number 1.
    EXPECT_EQ(w.Number, 2);
    EXPECT_EQ(w.Flags, tv::wfMove | tv::wfGrow | tv::wfClose | tv::wfZoom);
    EXPECT_EQ(w.GrowMode, tv::gfGrowAll | tv::gfGrowRel);
    EXPECT_TRUE(w.GetState(tv::sfShadow));
    EXPECT_TRUE(w.Options & tv::ofTileable);
    EXPECT_TRUE(w.Options & tv::ofSelectable);
    EXPECT_EQ(Desktop().First(), &w);
    EXPECT_EQ(Desktop().Current, &w);
    EXPECT_FALSE(first.GetState(tv::sfActive));
    EXPECT_TRUE(w.InputLine->GetState(tv::sfFocused));
    EXPECT_EQ(first.NamesList, nullptr);
}

TEST_F(SessionWindowTest, AWindowOpenedWhileTypingTakesTheFocus) {
    Window& typing = OpenChannel();
    Key(static_cast<tv::TKeyCode>('h'));
    Key(static_cast<tv::TKeyCode>('i'));
    ASSERT_EQ(typing.InputLine->Data, "hi");
    // Opening the query moves the focus at once, so the next key lands there and the half-typed
    // "hi" stays behind in the channel.
    Window& query = Open("Query session from bob", "bob");
    EXPECT_EQ(Desktop().Current, &query);
    Key(static_cast<tv::TKeyCode>('x'));
    EXPECT_EQ(query.InputLine->Data, "x");
    EXPECT_EQ(typing.InputLine->Data, "hi");
}

// A private message arriving while the user answers a prompt must not cover the prompt: the new
// window waits behind it and takes the focus once the prompt is gone.
TEST_F(SessionWindowTest, AWindowOpenedUnderAPromptStaysBehindItUntilThePromptCloses) {
    Window& channel = OpenChannel();
    Window* query = nullptr;
    tv::TView* frontWhileAsked = nullptr;
    tv::TView* currentWhileAsked = nullptr;
    std::string promptRow;
    backend->MaxEmptyPolls = 100;
    // The hook runs inside InputBox, each time the prompt finds no more input. The test on `query`
    // makes it act once; otherwise every idle poll would open another window.
    backend->OnEmpty = [&](tv::THeadlessBackend& b) {
        if (query != nullptr)
            return;
        query = windows::OpenSessionWindow("Query session from bob", "bob");
        frontWhileAsked = Desktop().First();
        currentWhileAsked = Desktop().Current;
        // The screen has to be drawn again with the new window in place, or the rows read below
        // would show the state before it opened.
        app->Redraw();
        for (int y = 0; y < 25; ++y)
            if (ScreenRow(y).find("Enter channel to join") != std::string::npos)
                promptRow = ScreenRow(y);
        // These keys show who has the focus: the 'x' must end up in the prompt's answer and not in
        // the new window's input line, and Enter closes the prompt.
        b.PushKey(static_cast<tv::TKeyCode>('x'));
        b.PushKey(tv::kbEnter);
    };
    base::String answer;
    EXPECT_EQ(tv::InputBox("Enter channel to join", "", answer, 20), tv::cmOK);
    // The hook refers to locals of this test, so it is taken out as soon as the prompt has
    // returned.
    backend->OnEmpty = nullptr;

    ASSERT_NE(query, nullptr);
    EXPECT_NE(frontWhileAsked, query);
    // The two pointers were noted while the prompt was up. Being equal to each other and different
    // from the query, they show that the prompt was both frontmost and current.
    EXPECT_EQ(frontWhileAsked, currentWhileAsked) << "the prompt keeps the front and the focus";
    EXPECT_NE(promptRow.find("Enter channel to join"), std::string::npos)
        << "the prompt's title is still on the screen";
    EXPECT_EQ(answer.str(), "x");
    EXPECT_TRUE(query->InputLine->Data.empty());
    EXPECT_EQ(Desktop().First(), query);
    EXPECT_EQ(Desktop().Current, query);
    EXPECT_FALSE(channel.GetState(tv::sfSelected));
}

TEST_F(SessionWindowTest, NamesLowercaseWithoutBlanksWhileTheTitleKeepsTheTyping) {
    Window& w = Open("Query session to Some Nick", "Some\tNick ");
    // The name used for routing loses the tab and the trailing blank as well as its capitals, and
    // a target in other capitals still finds it. The title is stored as given.
    EXPECT_EQ(w.Name.view(), "somenick");
    EXPECT_EQ(w.Title, "Query session to Some Nick");
    EXPECT_EQ(w.NamesList, nullptr);
    EXPECT_EQ(Route(windows::cmTargetText, "SOMENICK", "hello"), &w);
    EXPECT_EQ(LinesOf(w), std::vector<std::string>{"hello"});
}

TEST_F(SessionWindowTest, ATitleIsCutTo80BytesWithoutSplittingACharacter) {
    const std::string plain(100, 't');
    EXPECT_EQ(Open(plain, "a").Title, std::string(80, 't'));
    // An e-acute whose two bytes would straddle the cut is left out whole.
    const std::string accented = std::string(79, 't') + "\xC3\xA9" + "tail";
    EXPECT_EQ(Open(accented, "b").Title, std::string(79, 't'));
}

TEST_F(SessionWindowTest, WindowNumbersAreReusedLowestFirst) {
    Window& one = OpenChannel("#one");
    Window& two = OpenChannel("#two");
    Window& three = OpenChannel("#three");
    EXPECT_EQ(one.Number, 1);
    EXPECT_EQ(three.Number, 3);
    // Closing gives number 2 back while 1 and 3 stay taken, so the next window fills the gap
    // instead of getting 4.
    two.Close();
    EXPECT_FALSE(UsedWindowNumbers.Contains(2));
    EXPECT_EQ(OpenChannel("#again").Number, 2);

    std::vector<Window*> more;
    // Numbers 1 to 3 are in use here, so these six windows take 4 to 9 and no number is left.
    for (int n = 4; n <= 9; ++n)
        more.push_back(&Open("q", "q" + std::to_string(n)));
    EXPECT_EQ(more.back()->Number, 9);
    Window& tenth = Open("q", "q10");
    // Number 0 means that the window has none. Closing such a window must not release a number
    // that belongs to another, which the check on 9 confirms.
    EXPECT_EQ(tenth.Number, 0);
    tenth.Close();
    EXPECT_TRUE(UsedWindowNumbers.Contains(9));
    more.front()->Close();
    EXPECT_EQ(Open("q", "q11").Number, 4);
}

TEST_F(SessionWindowTest, AWindowDestroyedWithTheDesktopGivesItsNumberBack) {
    OpenChannel("#one");
    OpenChannel("#two");
    // The windows are destroyed here without a call to Close. The set of used numbers lives
    // outside the application, so a number not returned on destruction would stay taken for good.
    app.reset();
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(UsedWindowNumbers.Contains(n)) << n;
}

TEST_F(SessionWindowTest, AChannelPartsOnTheFirstCloseAndClosesOnTheSecond) {
    Window& w = OpenChannel("#Chan");
    const tv::TEvent first = Command(tv::cmClose);
    // The window takes the first close itself: it sends PART, notes that in Closing and stays on
    // the desktop. The second close finds Closing set, sends nothing more and removes the window.
    EXPECT_EQ(first.what, tv::evNothing);
    EXPECT_EQ(Sent(), std::vector<std::string>{"PART #chan"});
    EXPECT_TRUE(OnDesktop(w));
    EXPECT_TRUE(w.Closing);
    Command(tv::cmClose);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(OnDesktop(w));
    EXPECT_FALSE(UsedWindowNumbers.Contains(1));
}

TEST_F(SessionWindowTest, TheSessionWindowQuitsOnTheFirstCloseAndEndsTheProgramOnTheSecond) {
    Window& w = Open("IRC session", "");
    Command(tv::cmClose);
    EXPECT_EQ(Sent(), std::vector<std::string>{"QUIT"});
    EXPECT_TRUE(OnDesktop(w));
    // The event is handed straight to the window so that the test sees what is left in it. The
    // window does not close itself but turns the command into cmQuit for the application, and so
    // it is still on the desktop afterwards.
    tv::TEvent second = tv::TEvent::Command(tv::cmClose);
    w.HandleEvent(second);
    EXPECT_EQ(second.what, tv::evCommand);
    EXPECT_EQ(second.message.command, tv::cmQuit);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(OnDesktop(w));
}

TEST_F(SessionWindowTest, ClosingTheSessionWindowTwiceEndsTheRunningProgram) {
    Open("IRC session", "");
    // Both closes are queued before the program runs. The first sends QUIT, the second becomes
    // cmQuit, and that makes Run return.
    backend->PushCommand(tv::cmClose);
    backend->PushCommand(tv::cmClose);
    backend->MaxEmptyPolls = 50;
    EXPECT_NO_THROW(app->Run());
    EXPECT_EQ(Sent(), std::vector<std::string>{"QUIT"});
}

TEST_F(SessionWindowTest, QueryAndListingWindowsCloseAtOnce) {
    // Neither kind of window has anything to leave on the server, so there is no PART or QUIT and
    // no second close to wait for.
    for (const char* name : {"bob", "$list"}) {
        Window& w = Open("window", name);
        Command(tv::cmClose);
        EXPECT_FALSE(OnDesktop(w)) << name;
        EXPECT_TRUE(Sent().empty()) << name;
    }
}

TEST_F(SessionWindowTest, EnterSendsTheTypedLineAndEmptiesTheInput) {
    // `sent` holds the protocol lines that go out, `shown` the lines the window itself displays as
    // an echo.
    struct Case {
        const char* window;
        const char* typed;
        std::vector<std::string> sent;
        std::vector<std::string> shown;
    };
    // In a channel or query, plain text is sent as a message and echoed, a slash command is sent
    // without an echo, and an empty line sends nothing. The session and listing windows pass the
    // line on raw, the session window even when it is empty. The ACTION literal is split after
    // \x01 because A and C are hex digits and would be read as part of the escape.
    const Case cases[] = {
        {"#chan", "hello there", {"PRIVMSG #chan :hello there"}, {"<me> hello there"}},
        {"#chan", "", {}, {}},
        {"bob", "hi", {"PRIVMSG bob :hi"}, {"<me> hi"}},
        {"bob",
         "/me waves",
         {"PRIVMSG bob :\x01"
          "ACTION waves\x01"},
         {"* me waves"}},
        {"#chan", "/join #other", {"JOIN #other"}, {}},
        {"", "WHOIS bob", {"WHOIS bob"}, {}},
        {"", "", {""}, {}},
        {"$list", "LIST", {"LIST"}, {}},
    };
    for (const Case& c : cases) {
        Window& w = Open("w", c.window);
        Type(w, c.typed);
        const tv::TEvent enter = Key(tv::kbEnter);
        EXPECT_EQ(enter.what, tv::evNothing) << c.typed;
        EXPECT_EQ(Sent(), c.sent) << c.typed;
        EXPECT_EQ(LinesOf(w), c.shown) << c.typed;
        EXPECT_EQ(w.InputLine->Data, "") << c.typed;
        // Closing the window gives the next case with the same name an empty one, so `shown` is
        // not mixed with earlier lines.
        w.Close();
    }
}

// The input line holds more than one protocol line can carry; all of it reaches the server.
TEST_F(SessionWindowTest, ALongTypedMessageGoesOutWholeOverSeveralLines) {
    Window& w = OpenChannel();
    std::string typed;
    // The loop stops at 1002 characters, after word138 and its blank; without that last blank 1001
    // remain, about twice what one protocol line of 512 bytes can hold.
    for (int i = 0; typed.size() < 1000; ++i)
        typed += "word" + std::to_string(i) + " ";
    typed.pop_back();
    Type(w, typed);
    ASSERT_EQ(w.InputLine->Data, typed);
    Key(tv::kbEnter);
    std::string received;
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    for (const std::string& line : sent) {
        ASSERT_TRUE(line.starts_with("PRIVMSG #chan :")) << line;
        // 15 is the length of "PRIVMSG #chan :". The message is cut at blanks and the blank at a
        // cut is not sent, so joining the pieces with one blank has to give back the typed text.
        received += (received.empty() ? "" : " ") + line.substr(15);
    }
    EXPECT_EQ(received, typed);
}

TEST_F(SessionWindowTest, EnterNeedsAScanCode) {
    Window& w = OpenChannel();
    Type(w, "text");
    // The text is typed again after each send. The input is therefore not empty when the bare 13
    // arrives, and nothing being sent is due to the key and not to an empty line.
    for (const tv::TKeyCode code : {tv::kbCtrlM, tv::kbEnter}) {
        Key(code);
        EXPECT_EQ(Sent(), std::vector<std::string>{"PRIVMSG #chan :text"});
        Type(w, "text");
    }
    // Character 13 without a scan code is not the Enter key.
    Key(0x000D);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SessionWindowTest, EscHasNoEffect) {
    Window& w = OpenChannel();
    Type(w, "draft");
    Key(tv::kbEsc);
    // Esc comes back as a cancel command, which a window that is not modal ignores.
    tv::TEvent pending;
    // The comma operator fetches an event and then tests it, so the loop hands on everything
    // pending and ends at the first poll that brings nothing.
    while (app->GetEvent(pending), pending.what != tv::evNothing)
        app->HandleEvent(pending);
    EXPECT_TRUE(OnDesktop(w));
    EXPECT_EQ(w.InputLine->Data, "draft");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SessionWindowTest, PageAndLineKeysScrollTheTextWhileTheCursorStays) {
    Window& w = OpenChannel();
    // Forty lines in a view of nine rows leave room to scroll up a page and one line more without
    // reaching the top.
    for (int n = 0; n < 40; ++n)
        w.LineView->AddLine("line " + std::to_string(n));
    Type(w, "abc");
    const int cursor = w.InputLine->CurPos;
    const int bottom = w.LineView->Delta.y;
    Key(tv::kbPgUp);
    const int afterPage = w.LineView->Delta.y;
    EXPECT_LT(afterPage, bottom);
    Key(tv::kbUp);
    EXPECT_EQ(w.LineView->Delta.y, afterPage - 1);
    EXPECT_EQ(w.InputLine->CurPos, cursor);
    EXPECT_EQ(w.InputLine->Data, "abc");
    // Left stays with the input line.
    Key(tv::kbLeft);
    EXPECT_EQ(w.InputLine->CurPos, cursor - 1);
    EXPECT_EQ(w.LineView->Delta.x, 0);
}

TEST_F(SessionWindowTest, NamesCommandTogglesTheChannelList) {
    Window& w = OpenChannel();
    const tv::TEvent hide = Command(windows::cmNames);
    // The command comes back uncleared even though the window has acted on it, unlike kick, mode,
    // invite and topic, which a channel window clears.
    EXPECT_EQ(hide.what, tv::evCommand);
    EXPECT_FALSE(w.NamesList->GetState(tv::sfVisible));
    Command(windows::cmNames);
    EXPECT_TRUE(w.NamesList->GetState(tv::sfVisible));
    EXPECT_EQ(w.NamesDeadline, 0);

    // A query has no list to toggle; the command has to pass through without touching the null
    // pointer.
    Window& query = Open("q", "bob");
    EXPECT_EQ(Command(windows::cmNames).what, tv::evCommand);
    EXPECT_EQ(query.NamesList, nullptr);
}

TEST_F(SessionWindowTest, TheNamesListCoversTheRightOfTheTextUntilHidden) {
    Window& w = OpenChannel();
    Route(windows::cmNameAdd, "#chan", "zed");
    w.LineView->AddLine(std::string(78, 'x'));
    w.LineView->AddLine(std::string(78, 'y'));
    const std::string count = TrimRight(ViewRow(*w.LineView, 0));
    // The list begins at column 68 of the 78 in the view. On row 0 the count row covers the last
    // ten columns, so 68 letters are left before "1 name"; the rows below are covered by the list
    // itself.
    EXPECT_EQ(count, std::string(68, 'x') + "1 name");
    const std::string covered = TrimRight(ViewRow(*w.LineView, 1));
    EXPECT_EQ(covered.substr(0, 68), std::string(68, 'y'));
    const std::string list = covered.substr(68);
    EXPECT_NE(list.find("zed"), std::string::npos);
    // No letter of the text may show through between or beside the names.
    EXPECT_EQ(list.find('y'), std::string::npos);
    Command(windows::cmNames);
    // Hiding the list hides its count row too, and the full 78 letters return because the covered
    // text was never cut.
    EXPECT_EQ(ViewRow(*w.LineView, 0), std::string(78, 'x'));
    EXPECT_EQ(ViewRow(*w.LineView, 1), std::string(78, 'y'));
}

} // namespace
} // namespace windowstest

namespace windowstest {
namespace {

// The channel commands prompt in a modal box; the test answers it through the backend's queue
// once the box is up, noting the screen row that holds the box's title.
class ChannelCommandTest : public SessionFixture {
protected:
    // Runs `command` in the front window, answering the prompt with `typed` and then `finish`
    // (Enter for OK, Esc for Cancel). Returns the command event as it came back.
    tv::TEvent Answer(std::uint16_t command, const std::string& typed,
                      tv::TKeyCode finish = tv::kbEnter) {
        // Both notes are cleared first, so that a command that opens no box is not credited with
        // the prompt of an earlier call.
        prompted = false;
        promptRow.clear();
        backend->MaxEmptyPolls = 100;
        // The hook stays installed after this function returns, so it keeps its own copies of the
        // text and the final key instead of references to the parameters.
        backend->OnEmpty = [this, typed, finish](tv::THeadlessBackend& b) {
            // The box can run out of input more than once; the keys are queued only the first
            // time.
            if (prompted)
                return;
            prompted = true;
            // The row has to be read before the keys are queued and handled, since the last one
            // closes the box.
            promptRow = TitleRow();
            for (const char c : typed)
                b.PushKey(static_cast<tv::TKeyCode>(static_cast<unsigned char>(c)));
            b.PushKey(finish);
        };
        return Command(command);
    }
    // The screen row that shows the box's title bar: the first one with "Enter".
    std::string TitleRow() {
        for (int y = 0; y < 25; ++y) {
            const std::string row = ScreenRow(y);
            if (row.find("Enter ") != std::string::npos)
                return row;
        }
        // Without a box the result is empty, and the search for a title in it fails.
        return {};
    }

    bool prompted = false;
    std::string promptRow;
};

TEST_F(ChannelCommandTest, EachCommandPromptsAndSendsItsLine) {
    struct Case {
        std::uint16_t command;
        const char* title;
        std::string typed;
        std::string sent;
    };
    const std::string long30(30, 'n');
    // The 30-letter name and the longer topic must arrive uncut. INVITE puts the name before the
    // channel, unlike the others, and an empty topic confirmed with Enter is still sent, as "TOPIC
    // #chan :".
    const Case cases[] = {
        {windows::cmKick, "Enter name to kick out of #chan", "bob", "KICK #chan bob"},
        {windows::cmKick, "Enter name to kick out of #chan", long30, "KICK #chan " + long30},
        {windows::cmMode, "Enter mode to set for #chan", "+o bob", "MODE #chan +o bob"},
        {windows::cmInvite, "Enter name to invite to #chan", "bob", "INVITE bob #chan"},
        {windows::cmTopic, "Enter new topic for #chan", "all about " + long30,
         "TOPIC #chan :all about " + long30},
        {windows::cmTopic, "Enter new topic for #chan", "", "TOPIC #chan :"},
    };
    // The window is opened as #Chan, while the prompts and the lines sent use the lowercase name.
    Window& w = OpenChannel("#Chan");
    for (const Case& c : cases) {
        const tv::TEvent back = Answer(c.command, c.typed);
        EXPECT_TRUE(prompted) << c.title;
        EXPECT_NE(promptRow.find(c.title), std::string::npos) << promptRow;
        EXPECT_EQ(back.what, tv::evNothing) << c.title;
        EXPECT_EQ(Sent(), std::vector<std::string>{c.sent}) << c.title;
        // Once the box has closed, the channel window has to be current again, or the next command
        // would not reach it.
        EXPECT_EQ(Desktop().Current, &w);
    }
}

TEST_F(ChannelCommandTest, ACancelledPromptSendsNothingButTakesTheCommand) {
    OpenChannel();
    for (const std::uint16_t command :
         {windows::cmKick, windows::cmMode, windows::cmInvite, windows::cmTopic}) {
        // A name is typed before Esc, so the test also shows that text already in the box is
        // thrown away. The command counts as handled all the same.
        const tv::TEvent back = Answer(command, "bob", tv::kbEsc);
        EXPECT_TRUE(prompted) << command;
        EXPECT_EQ(back.what, tv::evNothing) << command;
        EXPECT_TRUE(Sent().empty()) << command;
    }
}

TEST_F(ChannelCommandTest, OtherWindowsNeitherPromptNorTakeTheCommands) {
    for (const char* name : {"", "bob", "$list"}) {
        // The windows pile up over the loop, but each new one comes to the front and so is the one
        // that gets the commands.
        Open("window", name);
        for (const std::uint16_t command :
             {windows::cmKick, windows::cmMode, windows::cmInvite, windows::cmTopic}) {
            const tv::TEvent back = Answer(command, "bob");
            // The hook never ran, so no box was waiting for input and "bob" was not queued. The
            // event comes back still a command, left for others to handle.
            EXPECT_FALSE(prompted) << name << " " << command;
            EXPECT_EQ(back.what, tv::evCommand) << name << " " << command;
        }
        EXPECT_TRUE(Sent().empty()) << name;
    }
}

} // namespace
} // namespace windowstest
