// A bracketed paste of several lines in a session window: each line is sent on its own once the
// paste is over, the text after the last line break stays in the input line, and more than five
// lines are sent only after the user says yes.
#include "SessionFixture.h"

#include "tv/Keys.h"

#include <gmock/gmock.h>

namespace windowstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SessionPasteTest : public SessionFixture {
protected:
    // Pastes `text`, each '\n' a line break as the terminal decoder hands it on.
    void Paste(std::string_view text) {
        for (const char c : text) {
            if (c == '\n')
                Deliver(tv::TEvent::Key(tv::kbSpace, tv::kbPastedBreak));
            else
                Key(static_cast<tv::TKeyCode>(static_cast<unsigned char>(c)));
        }
    }
    // An idle pass after the paste has been over for a while; a question box that opens is
    // answered with `answer` and its text kept in `asked`.
    void Settle(tv::TKeyCode answer = tv::kbNoKey) {
        clock.ticks += 10;
        backend->MaxEmptyPolls = 100;
        backend->OnEmpty = [&, answer](tv::THeadlessBackend& b) {
            if (!asked.empty())
                return;
            for (int y = 0; y < 25; ++y)
                if (ScreenRow(y).find("Send ") != std::string::npos)
                    asked = ScreenRow(y);
            if (asked.empty())
                asked = "(no question on screen)";
            b.PushKey(answer);
        };
        windows::WakeDueWindows();
        backend->OnEmpty = nullptr;
    }
    std::string asked;
};

TEST_F(SessionPasteTest, AFewLinesGoOutEachOnItsOwnAndTheUnfinishedOneStaysTyped) {
    Window& w = OpenChannel();
    Paste("first line\nsecond line\nthird");
    EXPECT_THAT(Sent(), IsEmpty()) << "nothing while the paste comes in";
    Settle();
    EXPECT_THAT(Sent(), ElementsAre("PRIVMSG #chan :first line", "PRIVMSG #chan :second line"));
    EXPECT_EQ(w.InputLine->Data, "third");
    EXPECT_TRUE(asked.empty());
}

TEST_F(SessionPasteTest, MoreThanFiveLinesAreSentOnlyAfterAYes) {
    const struct {
        tv::TKeyCode answer;
        std::size_t sent;
    } cases[] = {{tv::kbEsc, 0}, {tv::kbEnter, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Window& w = OpenChannel();
        asked.clear();
        Paste("1\n2\n3\n\n4\n5\n6\n7\n8\n");
        Settle(c.answer);
        EXPECT_NE(asked.find("Send 8 lines to #chan?"), std::string::npos) << asked;
        const std::vector<std::string> sent = Sent();
        EXPECT_EQ(sent.size(), c.sent);
        if (!sent.empty()) {
            EXPECT_EQ(sent.front(), "PRIVMSG #chan :1");
            EXPECT_EQ(sent.back(), "PRIVMSG #chan :8");
        }
        EXPECT_EQ(w.InputLine->Data, "");
    }
}

TEST_F(SessionPasteTest, OnlyTheWindowWithAPasteIsWokenAndAClosedOneNotAtAll) {
    Window& other = OpenChannel("#other");
    Window& w = OpenChannel();
    Paste("one\ntwo\n");
    other.Select();
    Paste("three\n");
    tv::TView::Destroy(&other);
    Settle();
    EXPECT_THAT(Sent(), ElementsAre("PRIVMSG #chan :one", "PRIVMSG #chan :two"));
    EXPECT_EQ(w.InputLine->Data, "");
    // Once sent, later passes send nothing again.
    Settle();
    EXPECT_THAT(Sent(), IsEmpty());
}

} // namespace
} // namespace windowstest
