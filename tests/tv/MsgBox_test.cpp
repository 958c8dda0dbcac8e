#include "support/HeadlessApp.h"
#include "support/Input.h"
#include "tv/MsgBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using support::Char;

// Cells x..x+count-1 of a saved screen row, by code point (the rows are UTF-8).
std::string CellsOf(const std::string& row, int x, int count) {
    std::u32string cells;
    for (std::size_t i = 0; i < row.size();) {
        const auto lead = static_cast<unsigned char>(row[i]);
        const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? lead : lead & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k)
            c = (c << 6) |
                (static_cast<unsigned char>(row[i + static_cast<std::size_t>(k)]) & 0x3F);
        cells.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    std::string out;
    for (int i = x; i < x + count && i < static_cast<int>(cells.size()); ++i)
        tv::AppendUtf8(out, cells[static_cast<std::size_t>(i)]);
    return out;
}

bool Contains(const std::string& row, const std::string& text) {
    return row.find(text) != std::string::npos;
}

// Desktop rows 1..23 of the 80 x 25 screen: a 40 x 9 box centred on it lies at columns 20-59
// and screen rows 8-16; a 60 x 8 box at columns 10-69 and screen rows 8-15.
TEST(MessageBox, CentredFortyByNineWithTitleTextAndButton) {
    support::HeadlessApp<> s;
    s.Script({tv::TEvent::Key(tv::kbEnter)});
    EXPECT_EQ(tv::MessageBox("\x03"
                             "Centred\rleft line",
                             tv::mfError | tv::mfOKButton),
              tv::cmOK);
    ASSERT_EQ(s.Seen.size(), 25u);
    EXPECT_EQ(CellsOf(s.Seen[8], 20, 1), "\u2554"); // top-left corner of the active frame
    EXPECT_EQ(CellsOf(s.Seen[8], 59, 1), "\u2557");
    EXPECT_EQ(CellsOf(s.Seen[16], 20, 1), "\u255A");
    EXPECT_NE(CellsOf(s.Seen[7], 20, 1), "\u2554");
    EXPECT_TRUE(Contains(s.Seen[8], " Error "));
    // The text area starts at box column 3 and is 35 wide; "Centred" is centred in it.
    EXPECT_EQ(CellsOf(s.Seen[10], 23, 35), std::string(14, ' ') + "Centred" + std::string(14, ' '));
    EXPECT_EQ(CellsOf(s.Seen[11], 23, 10), "left line ");
    // One button, 10 wide, centred on box row 6.
    EXPECT_EQ(CellsOf(s.Seen[14], 35, 10), "   OK    \u2584");
}

TEST(MessageBox, TitlesByKind) {
    struct Case {
        std::uint16_t kind;
        const char* title;
    };
    for (const Case& c :
         {Case{tv::mfWarning, " Warning "}, Case{tv::mfError, " Error "},
          Case{tv::mfInformation, " Information "}, Case{tv::mfConfirmation, " Confirm "}}) {
        support::HeadlessApp<> s;
        s.Script({tv::TEvent::Key(tv::kbEsc)});
        EXPECT_EQ(tv::MessageBox("x", c.kind | tv::mfOKButton), tv::cmCancel);
        EXPECT_TRUE(Contains(s.Seen[8], c.title)) << s.Seen[8];
    }
}

TEST(MessageBox, ButtonsInOrderCentredAndChosenByLetter) {
    struct Case {
        tv::TEvent key;
        std::uint16_t result;
    };
    for (const Case& c : {Case{Char('n'), tv::cmNo}, Case{tv::TEvent::Key(tv::kbAltY), tv::cmYes},
                          Case{tv::TEvent::Key(tv::kbEnter), tv::cmYes}, // the first is focused
                          Case{tv::TEvent::Key(tv::kbTab), tv::cmCancel}}) {
        support::HeadlessApp<> s;
        std::vector<tv::TEvent> keys{c.key};
        if (c.key.keyDown.keyCode == tv::kbTab)
            keys.push_back(tv::TEvent::Key(tv::kbEsc));
        s.Script(keys);
        EXPECT_EQ(tv::MessageBox("Sure?", tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton |
                                              tv::mfCancelButton),
                  c.result);
        // Three 10-wide buttons two apart: 34 columns centred in 40, from box column 3.
        EXPECT_EQ(CellsOf(s.Seen[14], 23, 10), "   Yes   \u2584");
        EXPECT_EQ(CellsOf(s.Seen[14], 35, 10), "   No    \u2584");
        EXPECT_EQ(CellsOf(s.Seen[14], 47, 10), " Cancel  \u2584");
    }
}

TEST(MessageBox, RectVariantUsesTheGivenBounds) {
    support::HeadlessApp<> s;
    s.Script({Char('k')});
    // The banner box: (5,5)-(75,20) of the desktop, that is screen rows 6-20.
    EXPECT_EQ(tv::MessageBoxRect(tv::TRect(5, 5, 75, 20),
                                 "\x03"
                                 "Banner",
                                 tv::mfInformation | tv::mfOKButton),
              tv::cmOK);
    EXPECT_EQ(CellsOf(s.Seen[6], 5, 1), "\u2554");
    EXPECT_EQ(CellsOf(s.Seen[6], 74, 1), "\u2557");
    EXPECT_EQ(CellsOf(s.Seen[20], 5, 1), "\u255A");
    EXPECT_TRUE(Contains(s.Seen[6], " Information "));
    EXPECT_EQ(CellsOf(s.Seen[8], 8, 65), std::string(29, ' ') + "Banner" + std::string(30, ' '));
    EXPECT_EQ(CellsOf(s.Seen[18], 35, 10), "   OK    \u2584"); // (70-10)/2 = 30 into the box
}

class CountingApp : public tv::TApplication {
public:
    using TApplication::TApplication;
    void Idle() override {
        TApplication::Idle();
        ++idles;
    }
    int idles = 0;
};

TEST(MessageBox, ApplicationIdleRunsWhileItIsOpen) {
    support::HeadlessApp<CountingApp> s;
    int polls = 0;
    int idlesSeen = -1;
    s.backend->MaxEmptyPolls = 20;
    // Nothing the first time the box waits, so the loop goes idle; then Enter.
    s.backend->OnEmpty = [&](tv::THeadlessBackend& b) {
        if (++polls == 2) {
            idlesSeen = s.app->idles;
            b.PushKey(tv::kbEnter);
        }
    };
    const int before = s.app->idles;
    EXPECT_EQ(tv::MessageBox("wait", tv::mfInformation | tv::mfOKButton), tv::cmOK);
    EXPECT_GT(idlesSeen, before);
    EXPECT_EQ(s.Desk().SubViews().size(), 1u); // only the background is left
}

TEST(InputBox, CentredSixtyByEightWithLineAndButtons) {
    support::HeadlessApp<> s;
    s.Script({Char('n'), Char('e'), Char('w'), tv::TEvent::Key(tv::kbEnter)});
    base::String nick("oldnick");
    EXPECT_EQ(tv::InputBox("Enter new nickname", "", nick, 20), tv::cmOK);
    EXPECT_EQ(nick.view(), "new"); // the text started selected, so typing replaced it
    EXPECT_EQ(CellsOf(s.Seen[8], 10, 1), "\u2554");
    EXPECT_EQ(CellsOf(s.Seen[8], 69, 1), "\u2557");
    EXPECT_EQ(CellsOf(s.Seen[15], 10, 1), "\u255A");
    EXPECT_TRUE(Contains(s.Seen[8], " Enter new nickname "));
    // The input line: box columns 4 to 25 (limit + 2), row 2.
    EXPECT_EQ(CellsOf(s.Seen[10], 14, 22), " oldnick" + std::string(14, ' '));
    EXPECT_EQ(CellsOf(s.Seen[12], 46, 10), "   OK    \u2584");
    EXPECT_EQ(CellsOf(s.Seen[12], 58, 10), " Cancel  \u2584");
}

TEST(InputBox, CancelLeavesTheStringAlone) {
    for (const tv::TEvent& end : {tv::TEvent::Key(tv::kbEsc), tv::TEvent::Key(tv::kbAltF3),
                                  tv::TEvent::Command(tv::cmCancel)}) {
        support::HeadlessApp<> s;
        std::vector<tv::TEvent> keys{Char('x'), end};
        if (end.what == tv::evKeyDown && end.keyDown.keyCode == tv::kbAltF3)
            keys = {Char('x'), tv::TEvent::Command(tv::cmClose)}; // the frame's close box
        s.Script(keys);
        base::String text("keep");
        EXPECT_EQ(tv::InputBox("T", "", text, 20), tv::cmCancel);
        EXPECT_EQ(text.view(), "keep");
    }
}

TEST(InputBox, LimitHoldsAndLabelHotLetterSelectsTheLine) {
    support::HeadlessApp<> s;
    std::vector<tv::TEvent> keys{tv::TEvent::Key(tv::kbTab), tv::TEvent::Key(tv::kbAltC)};
    for (int i = 0; i < 25; ++i)
        keys.push_back(Char(static_cast<char>('a' + i)));
    keys.push_back(tv::TEvent::Key(tv::kbEnter));
    s.Script(keys);
    base::String channel;
    // Tab moves the focus away; Alt-C (the label's hot letter) brings it back to the line.
    EXPECT_EQ(tv::InputBox("Enter channel to join", "~C~hannel", channel, 20), tv::cmOK);
    EXPECT_EQ(channel.view(), "abcdefghijklmnopqrst");
    EXPECT_EQ(CellsOf(s.Seen[10], 12, 9), " Channel ");
}

} // namespace
