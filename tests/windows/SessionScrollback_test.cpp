/*
 * Checks what a session window keeps of its text and how that text is found again. Lines go in
 * through the routing broadcast or straight into the line view, and are read back with their row
 * numbers, the marked row and the drawn cells. The settings for time stamps and scrollback length
 * are changed in the shared irc::Config. A scrollback length has to be set before the window under
 * test is opened, while the stamp setting acts on the next line that arrives.
 */
#include "SessionFixture.h"
#include "irc/ClientConfig.h"
#include "tv/ScrollBar.h"

#include <string>
#include <vector>

namespace windowstest {
namespace {

class SessionScrollbackTest : public SessionFixture {
protected:
    // Runs Find (Ctrl-F in the program's menus) with the box's text replaced by `text` (or kept,
    // for nullptr) and answered with Enter; a message box that follows is answered too. Returns
    // whether one came.
    bool Find(const char* text) {
        // The hook runs whenever the modal box has used up its keys, so `boxes` counts the boxes
        // answered: 1 for the search box alone, 2 when a message box follows it.
        bool typed = false;
        int boxes = 0;
        backend->MaxEmptyPolls = 100;
        backend->OnEmpty = [&](tv::THeadlessBackend& b) {
            ++boxes;
            if (!typed && text != nullptr) {
                // The box opens with the text of the last search in it; without Ctrl-Y the new
                // text would not replace it.
                b.PushKey(tv::kbCtrlY);
                for (const char* c = text; *c != '\0'; ++c)
                    b.PushKey(static_cast<tv::TKeyCode>(*c));
            }
            typed = true;
            b.PushKey(tv::kbEnter);
        };
        Command(windows::cmFind);
        // The hook holds references to this call's locals and must not outlive them.
        backend->OnEmpty = nullptr;
        return boxes > 1;
    }
    void Say(std::string_view text) { Route(windows::cmTargetText, "#chan", std::string(text)); }
    std::string TrimRight(std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
};

TEST_F(SessionScrollbackTest, TimeStampsComeBeforeEachLineOnlyWhenSwitchedOn) {
    Window& w = OpenChannel();
    // The stamp is put on when a line is added: "plain" arrived before the switch and stays bare.
    // A stamp stands before the prefix, not between prefix and text.
    clock.now = {9, 5, 0, 0};
    Say("plain");
    irc::Config.timestamps = true;
    const base::String prefix("(bob) ");
    Route(windows::cmTargetText, "#chan", "stamped", &prefix);
    EXPECT_EQ(LinesOf(w), (std::vector<std::string>{"plain", "[09:05] (bob) stamped"}));
}

TEST_F(SessionScrollbackTest, AStampedLineStillWrapsWithinTheView) {
    irc::Config.timestamps = true;
    Window& w = OpenChannel("#c");
    w.NamesList->Hide();
    const int width = w.LineView->Size.x;
    // In a view 78 columns wide this makes 68 letters and " tail", 73 columns that would fit
    // alone. The stamp takes 8 more, which makes 81, so the line has to break at the blank.
    const std::string words = std::string(static_cast<std::size_t>(width - 10), 'a') + " tail";
    Route(windows::cmTargetText, "#c", words);
    EXPECT_EQ(LinesOf(w), std::vector<std::string>{"[00:00] " + words.substr(0, words.size() - 5)});
    EXPECT_EQ(routeText.str(), "tail") << "the rest waits for the next row";
}

TEST_F(SessionScrollbackTest, TheScrollbackSettingBoundsTheLinesOfEveryNewWindow) {
    irc::Config.scrollbackLines = 5;
    Window& w = OpenChannel();
    for (int i = 0; i < 9; ++i)
        Say("line " + std::to_string(i));
    EXPECT_EQ(LinesOf(w),
              (std::vector<std::string>{"line 4", "line 5", "line 6", "line 7", "line 8"}));
    EXPECT_EQ(w.LineView->Lines->Limit(), 256) << "the room is what the lines need, no more";
}

TEST_F(SessionScrollbackTest, TheListingWindowKeepsAWholeLongListAndSaysWhenItDropsAny) {
    Window& list = Open("Listing window", "$list");
    for (int i = 0; i < 306; ++i)
        Route(windows::cmTargetText, "$list", "#c" + std::to_string(i));
    ASSERT_EQ(list.LineView->LineCount(), 306);
    EXPECT_EQ(list.LineView->LineAt(0), "#c0");
    // The loop brings the total to 100002 lines, two more than are kept. #c0 and #c1 go, and the
    // notice takes row 0, so the count is 100001 and the newest line stands at row 100000.
    for (int i = 306; i < 100002; ++i)
        list.LineView->AddLine("#c" + std::to_string(i));
    EXPECT_EQ(list.LineView->LineCount(), 100001);
    EXPECT_EQ(list.LineView->LineAt(0), "-- 2 earlier lines dropped (100000 are kept)");
    EXPECT_EQ(list.LineView->LineAt(1), "#c2");
    EXPECT_EQ(list.LineView->LineAt(100000), "#c100001");
}

TEST_F(SessionScrollbackTest, FindScrollsToEachMatchFromTheNewestBackAndRound) {
    Window& w = OpenChannel();
    w.NamesList->Hide();
    // The matches stand at rows 3, 23 and 43, and are written with a capital to show that case
    // does not matter.
    for (int i = 0; i < 60; ++i)
        Say(i % 20 == 3 ? "the Needle " + std::to_string(i) : "hay " + std::to_string(i));
    EXPECT_FALSE(Find("needle"));
    EXPECT_EQ(w.LineView->MarkedRow(), 43);
    const int top = w.LineView->Delta.y;
    EXPECT_LE(top, 43);
    EXPECT_GT(top + w.LineView->Size.y, 43) << "the match is on the screen";
    const int y = 43 - top;
    EXPECT_EQ(TrimRight(ViewRow(*w.LineView, y)), "the Needle 43");
    const tv::TPoint at = w.LineView->MakeGlobal({0, y});
    // A neighbouring row without a match gives the normal colour to compare with; row 0 has none
    // above it, so row 1 is used there.
    const tv::TPoint other = w.LineView->MakeGlobal({0, y == 0 ? 1 : y - 1});
    EXPECT_NE(app->Screen().at(at.x, at.y).attr, app->Screen().at(other.x, other.y).attr)
        << "the match is drawn in its own colour";
    EXPECT_FALSE(Find(nullptr));
    EXPECT_EQ(w.LineView->MarkedRow(), 23);
    EXPECT_FALSE(Find(nullptr));
    EXPECT_EQ(w.LineView->MarkedRow(), 3);
    EXPECT_FALSE(Find(nullptr));
    EXPECT_EQ(w.LineView->MarkedRow(), 43) << "round from the oldest to the newest";
    EXPECT_TRUE(Find("straw")) << "a text that is nowhere is reported";
    EXPECT_EQ(w.LineView->MarkedRow(), -1);
}

TEST_F(SessionScrollbackTest, AMarkFollowsItsLineAsTheRingTurnsAndGoesWithIt) {
    irc::Config.scrollbackLines = 10;
    Window& w = OpenChannel();
    for (int i = 0; i < 10; ++i)
        Say("line " + std::to_string(i));
    w.LineView->MarkRow(2);
    Say("line 10");
    EXPECT_EQ(w.LineView->MarkedRow(), 1);
    EXPECT_EQ(w.LineView->LineAt(1), "line 2");
    Say("line 11");
    Say("line 12");
    EXPECT_EQ(w.LineView->MarkedRow(), -1);
}

} // namespace
} // namespace windowstest
