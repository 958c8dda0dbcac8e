#include "support/HeadlessApp.h"
#include "support/Input.h"
#include "tv/Button.h"
#include "tv/Dialog.h"
#include "tv/InputLine.h"
#include "tv/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using support::Char;
using support::Click;

constexpr std::uint16_t cmApply = 100; // a command that can be disabled (below 256)

// A dialog 40 x 8 at the desktop's top left (screen row 1): a label "~N~ame" linked to an input
// line, then the buttons "O~K~" (default), "~A~pply" and "Cancel" on dialog row 5.
struct Form {
    Form() {
        dialog = std::make_unique<tv::TDialog>(tv::TRect(0, 0, 40, 8), "Form");
        input = new tv::TInputLine(tv::TRect(10, 2, 30, 3), 20);
        dialog->Insert(input);
        label = new tv::TLabel(tv::TRect(2, 2, 9, 3), "~N~ame", input);
        dialog->Insert(label);
        ok = new tv::TButton(tv::TRect(2, 5, 12, 7), "O~K~", tv::cmOK, tv::bfDefault);
        dialog->Insert(ok);
        apply = new tv::TButton(tv::TRect(14, 5, 24, 7), "~A~pply", cmApply, tv::bfNormal);
        dialog->Insert(apply);
        cancel = new tv::TButton(tv::TRect(26, 5, 36, 7), "Cancel", tv::cmCancel, tv::bfNormal);
        dialog->Insert(cancel);
        input->Select();
    }
    // Runs the dialog modally on the desktop with `events` queued; the result ends it.
    std::uint16_t Run(const std::vector<tv::TEvent>& events) {
        s.backend->MaxEmptyPolls = 20;
        for (const tv::TEvent& e : events)
            s.backend->PushEvent(e);
        return s.Desk().ExecView(dialog.get());
    }

    support::HeadlessApp<> s;
    std::unique_ptr<tv::TDialog> dialog; // ExecView hands it back; the test owns it
    tv::TInputLine* input = nullptr;
    tv::TLabel* label = nullptr;
    tv::TButton* ok = nullptr;
    tv::TButton* apply = nullptr;
    tv::TButton* cancel = nullptr;
};

TEST(Dialog, EnterInTheInputLinePressesTheDefaultButton) {
    Form f;
    EXPECT_EQ(f.Run({Char('x'), tv::TEvent::Key(tv::kbEnter)}), tv::cmOK);
    EXPECT_EQ(f.input->Data, "x");
    EXPECT_FALSE(f.dialog->Owner); // ExecView took it out again
}

TEST(Dialog, EscGivesCancel) {
    Form f;
    EXPECT_EQ(f.Run({Char('x'), tv::TEvent::Key(tv::kbEsc)}), tv::cmCancel);
}

TEST(Dialog, CloseBoxCommandEndsAModalDialogWithCancelAndLeavesItAlive) {
    Form f;
    EXPECT_EQ(f.Run({tv::TEvent::Command(tv::cmClose)}), tv::cmCancel);
    EXPECT_EQ(f.dialog->Title, "Form"); // still ours, not destroyed under ExecView
}

TEST(Dialog, EndsOnEachOfItsFourCommands) {
    for (const std::uint16_t command : {tv::cmOK, tv::cmCancel, tv::cmYes, tv::cmNo}) {
        Form f;
        EXPECT_EQ(f.Run({tv::TEvent::Command(command)}), command);
    }
}

TEST(Dialog, NotModalItIgnoresCancelAndEsc) {
    support::HeadlessApp<> s;
    auto* dialog = new tv::TDialog(tv::TRect(0, 0, 30, 8), "Plain");
    s.Desk().Insert(dialog);
    EXPECT_EQ(tv::Message(dialog, tv::evCommand, tv::cmCancel, nullptr), nullptr);
    tv::TEvent esc = tv::TEvent::Key(tv::kbEsc);
    dialog->HandleEvent(esc); // becomes a queued cmCancel, which nobody acts on
    s.backend->MaxEmptyPolls = 5;
    s.backend->PushCommand(tv::cmQuit);
    s.app->Run();
    EXPECT_TRUE(s.Desk().Contains(dialog));
    EXPECT_TRUE(dialog->Valid(tv::cmCancel));
}

TEST(Dialog, WindowVariantKeepsNumberAndWindowFlags) {
    support::HeadlessApp<> s;
    const tv::TDialog plain(tv::TRect(0, 0, 30, 8), "D");
    const tv::TDialog window(tv::TRect(0, 0, 30, 8), "W", 3);
    EXPECT_EQ(plain.Number, tv::wnNoNumber);
    EXPECT_EQ(plain.Flags, tv::wfMove | tv::wfClose);
    EXPECT_EQ(plain.GrowMode, 0);
    EXPECT_EQ(window.Number, 3);
    EXPECT_EQ(window.Flags, tv::wfMove | tv::wfGrow | tv::wfClose | tv::wfZoom);
    EXPECT_EQ(window.GrowMode, tv::gfGrowAll | tv::gfGrowRel);
    EXPECT_EQ(&window.GetPalette(), &tv::GrayDialogPalette());
}

TEST(Button, FocusedButtonTakesSpaceAndEnter) {
    for (const tv::TKeyCode key : {tv::kbSpace, tv::kbEnter}) {
        Form f;
        f.cancel->Select();
        EXPECT_EQ(f.Run({tv::TEvent::Key(key)}), tv::cmCancel) << std::hex << key;
    }
}

TEST(Button, HotLetterWithAltOrAloneWhenTheFocusTakesNoLetters) {
    {
        Form f; // focus in the input line: Alt+K presses OK
        EXPECT_EQ(f.Run({tv::TEvent::Key(tv::kbAltK)}), tv::cmOK);
        EXPECT_EQ(f.input->Data, "");
    }
    {
        Form f; // focus in the input line: a plain "k" is typed, then Esc ends it
        EXPECT_EQ(f.Run({Char('k'), tv::TEvent::Key(tv::kbEsc)}), tv::cmCancel);
        EXPECT_EQ(f.input->Data, "k");
    }
    {
        Form f; // focus on a button, which takes no letters: a plain "k" presses OK
        f.cancel->Select();
        EXPECT_EQ(f.Run({Char('k')}), tv::cmOK);
    }
}

TEST(Button, MouseClickPressesIt) {
    Form f;
    // Button "Cancel" lies at dialog columns 26-35, row 5: screen row 6.
    EXPECT_EQ(f.Run(Click({30, 6})), tv::cmCancel);
}

TEST(Button, DisabledCommandGreysItAndBlocksPressing) {
    Form f;
    tv::TView::DisableCommand(cmApply);
    auto* late = new tv::TButton(tv::TRect(14, 3, 24, 5), "~L~ate", cmApply, tv::bfNormal);
    f.dialog->Insert(late);
    EXPECT_TRUE(late->GetState(tv::sfDisabled));
    tv::Message(f.dialog.get(), tv::evBroadcast, tv::cmCommandSetChanged, nullptr);
    EXPECT_TRUE(f.apply->GetState(tv::sfDisabled));

    std::vector<tv::TEvent> events{tv::TEvent::Key(tv::kbAltA), tv::TEvent::Key(tv::kbAltL)};
    for (const tv::TEvent& e : Click({18, 6}))
        events.push_back(e);
    events.push_back(tv::TEvent::Key(tv::kbEsc));
    EXPECT_EQ(f.Run(events), tv::cmCancel); // neither Apply nor Late sent cmApply

    tv::TView::EnableCommand(cmApply);
    tv::Message(f.dialog.get(), tv::evBroadcast, tv::cmCommandSetChanged, nullptr);
    EXPECT_FALSE(f.apply->GetState(tv::sfDisabled));
    f.s.backend->PushKey(tv::kbAltA);
    f.s.backend->MaxEmptyPolls = 20;
    tv::TEvent e;
    f.s.app->GetEvent(e); // Alt-A, delivered as the loop would
    f.dialog->HandleEvent(e);
    f.s.app->GetEvent(e); // the command the button put in the queue
    EXPECT_EQ(e.what, tv::evCommand);
    EXPECT_EQ(e.message.command, cmApply);
    EXPECT_EQ(e.message.infoPtr, f.apply);
}

TEST(Button, DrawnWithItsShadowAndColours) {
    Form f;
    f.s.Desk().Insert(f.dialog.release());
    // Dialog row 5 is screen row 6: the face with the title centred, the shadow at the right,
    // then the shadow row under it shifted one column.
    EXPECT_EQ(f.s.Cells(2, 6, 10), "   OK    \u2584");
    EXPECT_EQ(f.s.Cells(2, 7, 10), " \u2580\u2580\u2580\u2580\u2580\u2580\u2580\u2580\u2580");
    const tv::TColorAttr defaultFace = f.s.Attr(2, 6);
    const tv::TColorAttr normalFace = f.s.Attr(26, 6);
    EXPECT_NE(defaultFace, normalFace);
    EXPECT_NE(f.s.Attr(6, 6), defaultFace); // the hot letter K stands out
    EXPECT_EQ(f.s.Attr(5, 6), defaultFace);
    // A button whose command is disabled is greyed: neither the normal nor the default face.
    tv::TView::DisableCommand(cmApply);
    tv::Message(f.s.app.get(), tv::evBroadcast, tv::cmCommandSetChanged, nullptr);
    EXPECT_NE(f.s.Attr(15, 6), normalFace);
    EXPECT_NE(f.s.Attr(15, 6), defaultFace);
    tv::TView::EnableCommand(cmApply);
}

TEST(Label, HotLetterAndClickSelectTheLink) {
    Form f;
    f.s.Desk().Insert(f.dialog.release());
    f.ok->Select();
    ASSERT_FALSE(f.input->GetState(tv::sfFocused));
    tv::TEvent alt = tv::TEvent::Key(tv::kbAltN);
    f.input->Owner->HandleEvent(alt);
    EXPECT_EQ(alt.what, tv::evNothing);
    EXPECT_TRUE(f.input->GetState(tv::sfFocused));

    f.ok->Select();
    tv::TEvent click = Click({4, 3}).front(); // the label, dialog row 2 = screen row 3
    f.input->Owner->HandleEvent(click);
    EXPECT_TRUE(f.input->GetState(tv::sfFocused));
}

TEST(Label, HighlightedWhileItsLinkHasTheFocus) {
    Form f;
    f.s.Desk().Insert(f.dialog.release());
    const tv::TColorAttr lit = f.s.Attr(4, 3); // "a" of "Name" while the input is focused
    f.ok->Select();
    const tv::TColorAttr unlit = f.s.Attr(4, 3);
    EXPECT_NE(lit, unlit);
    EXPECT_EQ(f.s.Cells(2, 3, 6), " Name ");
    f.input->Select();
    EXPECT_EQ(f.s.Attr(4, 3), lit);
}

TEST(Label, HotLetterOf) {
    struct Case {
        const char* text;
        char hot;
    };
    for (const Case& c : {Case{"~O~k", 'O'}, Case{"O~k~", 'K'}, Case{"Nic~k~ name", 'K'},
                          Case{"Cancel", 0}, Case{"~", 0}, Case{"", 0}})
        EXPECT_EQ(tv::HotLetter(c.text), c.hot) << c.text;
}

} // namespace
