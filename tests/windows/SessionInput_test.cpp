/*
 * Types into a session window's input line and checks completion by Tab, the recall of earlier
 * lines and the keys that scroll the text. Keys go to the window that has the focus, so the order
 * in which windows are opened or selected decides which input line they reach. Names and messages
 * are routed first, since completion draws on both.
 */
#include "SessionFixture.h"
#include "tv/ScrollBar.h"

#include <string>
#include <vector>

namespace windowstest {
namespace {

class SessionInputTest : public SessionFixture {
protected:
    void TypeKeys(std::string_view text) {
        // Through unsigned char, because a plain char may be signed and a byte above 127 would
        // become a negative key code.
        for (char c : text)
            Key(static_cast<tv::TKeyCode>(static_cast<unsigned char>(c)));
    }
    void Said(std::string_view nick, std::string_view text) {
        // The nick stands in parentheses before the text, as in "(alice) ".
        const base::String prefix("(" + std::string(nick) + ") ");
        Route(windows::cmTargetText, "#chan", std::string(text), &prefix);
    }
};

TEST_F(SessionInputTest, TabCompletesRecentSpeakersFirstThenTheNamesList) {
    Window& w = OpenChannel();
    for (const char* nick : {"@annie", "andy", "me", "alice"})
        Route(windows::cmNameAdd, "#chan", nick);
    // Andy speaks last and so is offered first, then alice; annie has said nothing and follows
    // from the names list, without her mark.
    Said("alice", "hello");
    Said("andy", "hi");
    TypeKeys("a");
    Key(tv::kbTab);
    EXPECT_EQ(w.InputLine->Data, "andy: ");
    Key(tv::kbTab);
    EXPECT_EQ(w.InputLine->Data, "alice: ");
    Key(tv::kbTab);
    EXPECT_EQ(w.InputLine->Data, "annie: ");
    Key(tv::kbTab);
    EXPECT_EQ(w.InputLine->Data, "andy: ") << "round again";
    // The word before the cursor is now "m", which only "me" would match. The Tab is still taken,
    // so the focus stays in the input line.
    TypeKeys("m");
    Key(tv::kbTab);
    EXPECT_EQ(w.InputLine->Data, "andy: m") << "our own nick is never offered";
    EXPECT_EQ(w.Current, w.InputLine);
}

TEST_F(SessionInputTest, TabWithNothingToCompleteMovesTheFocusAsBefore) {
    Window& w = OpenChannel();
    ASSERT_EQ(w.Current, w.InputLine);
    Key(tv::kbTab);
    EXPECT_NE(w.Current, w.InputLine);
}

TEST_F(SessionInputTest, CtrlUpAndCtrlDownWalkTheLinesTypedKeepingTheTextBeingTyped) {
    Window& w = OpenChannel();
    for (const char* line : {"first", "second"}) {
        TypeKeys(line);
        Key(tv::kbEnter);
    }
    // Takes away what the two Enters sent, so that the check at the end sees only what the recall
    // keys might send.
    Sent();
    TypeKeys("draft");
    Key(tv::kbCtrlUp);
    EXPECT_EQ(w.InputLine->Data, "second");
    Key(tv::kbCtrlP);
    EXPECT_EQ(w.InputLine->Data, "first");
    // "first" is the oldest line; going further back stays on it.
    Key(tv::kbCtrlUp);
    EXPECT_EQ(w.InputLine->Data, "first");
    Key(tv::kbCtrlN);
    EXPECT_EQ(w.InputLine->Data, "second");
    // One step past the newest line brings back the unsent draft, with the cursor at its end.
    Key(tv::kbCtrlDown);
    EXPECT_EQ(w.InputLine->Data, "draft");
    EXPECT_EQ(w.InputLine->CurPos, 5);
    TypeKeys("!");
    EXPECT_EQ(w.InputLine->Data, "draft!") << "a recalled line is not selected, typing adds to it";
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SessionInputTest, EachWindowKeepsItsOwnLines) {
    Window& a = OpenChannel("#a");
    TypeKeys("to a");
    Key(tv::kbEnter);
    Window& b = OpenChannel("#b");
    // The second window has the focus and no lines of its own, so there is nothing to recall.
    Key(tv::kbCtrlUp);
    EXPECT_EQ(b.InputLine->Data, "");
    a.Select();
    Key(tv::kbCtrlUp);
    EXPECT_EQ(a.InputLine->Data, "to a");
}

TEST_F(SessionInputTest, UpAndDownStillScrollTheText) {
    Window& w = OpenChannel();
    for (int i = 0; i < 40; ++i)
        Route(windows::cmTargetText, "#chan", "line " + std::to_string(i));
    // Gives the window a line that could be recalled; the input line staying empty after Up shows
    // that Up does not do so.
    TypeKeys("typed");
    Key(tv::kbEnter);
    // Read after Enter, so that anything the sent line adds to the text is already counted.
    const int bottom = w.LineView->VScrollBar->Value;
    Key(tv::kbUp);
    EXPECT_EQ(w.LineView->VScrollBar->Value, bottom - 1);
    EXPECT_EQ(w.InputLine->Data, "");
}

} // namespace
} // namespace windowstest
