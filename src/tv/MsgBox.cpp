/*
 * Builds modal message and input dialogs, runs them on the desktop and returns the command that
 * ended them. The functions without a rectangle compute a centred one and pass it to their Rect
 * counterparts, which insert the controls, select one and call Run. A DialogPtr owns the dialog
 * throughout, so the input line can still be read after the modal loop and the dialog is destroyed
 * on return.
 */
#include "tv/MsgBox.h"

#include "base/TextWidth.h"
#include "tv/Button.h"
#include "tv/Desktop.h"
#include "tv/Dialog.h"
#include "tv/InputLine.h"
#include "tv/Label.h"
#include "tv/Program.h"
#include "tv/StaticText.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace tv {

namespace {

constexpr int buttonWidth = 10;
constexpr int buttonHeight = 2;
constexpr int buttonGap = 2;

// Destroys a dialog once ExecView has handed it back, through the framework's own rule.
struct DestroyView {
    void operator()(TView* view) const { TView::Destroy(view); }
};
using DialogPtr = std::unique_ptr<TDialog, DestroyView>;

// Needs a desktop, so callers test deskTop first. On an 80 x 23 desktop a 40 x 9 box gets its
// corner at (20, 7).
TRect CentredOnDesktop(int width, int height) {
    const TPoint size = TProgram::deskTop->Size;
    TRect r(0, 0, width, height);
    r.move((size.x - width) / 2, (size.y - height) / 2);
    return r;
}

std::string_view TitleOf(std::uint16_t options) {
    static constexpr std::array<std::string_view, 4> titles{"Warning", "Error", "Information",
                                                            "Confirm"};
    // The mask drops the button bits, which start at 0x0100, and keeps the index within the four
    // titles.
    return titles[options & 0x3];
}

std::uint16_t Run(DialogPtr& dialog) {
    return TProgram::deskTop->ExecView(dialog.get());
}

} // namespace

std::uint16_t MessageBox(std::string_view text, std::uint16_t options) {
    if (!TProgram::deskTop)
        return cmCancel;
    return MessageBoxRect(CentredOnDesktop(40, 9), text, options);
}

std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options) {
    if (!TProgram::deskTop)
        return cmCancel;
    struct Kind {
        std::uint16_t flag;
        std::string_view title;
        std::uint16_t command;
    };
    // Table order is the left-to-right button order and decides which button gets the focus.
    static constexpr std::array<Kind, 4> kinds{
        Kind{mfYesButton, "~Y~es", cmYes}, Kind{mfNoButton, "~N~o", cmNo},
        Kind{mfOKButton, "O~K~", cmOK}, Kind{mfCancelButton, "Cancel", cmCancel}};

    DialogPtr dialog(new TDialog(bounds, TitleOf(options)));
    const TPoint size = dialog->Size;
    dialog->Insert(new TStaticText(TRect(3, 2, size.x - 2, size.y - 3), text));

    std::vector<TButton*> buttons;
    for (const Kind& kind : kinds) {
        if (options & kind.flag)
            buttons.push_back(new TButton(TRect(0, 0, buttonWidth, buttonHeight), kind.title,
                                          kind.command, bfNormal));
    }
    // Three buttons take 3 * 12 - 2 = 34 columns; in a box 40 wide they start at x = 3, 15 and 27.
    const int total = static_cast<int>(buttons.size()) * (buttonWidth + buttonGap) - buttonGap;
    int x = (size.x - total) / 2;
    for (TButton* button : buttons) {
        dialog->Insert(button);
        button->MoveTo(x, size.y - 3);
        x += buttonWidth + buttonGap;
    }
    // With no button bits set there is no front element to select.
    if (!buttons.empty())
        buttons.front()->Select();
    return Run(dialog);
}

std::uint16_t InputBox(std::string_view title, std::string_view label, base::String& text,
                       int limit) {
    if (!TProgram::deskTop)
        return cmCancel;
    return InputBoxRect(CentredOnDesktop(60, 8), title, label, text, limit);
}

std::uint16_t InputBoxRect(const TRect& bounds, std::string_view title, std::string_view label,
                           base::String& text, int limit) {
    if (!TProgram::deskTop)
        return cmCancel;
    DialogPtr dialog(new TDialog(bounds, title));
    const TPoint size = dialog->Size;
    const int labelWidth = base::CStrWidth(label);

    const int x = 4 + labelWidth;
    // The right edge stops three columns short of the dialog's, so a large limit narrows the field
    // but not the length accepted.
    auto* const input = new TInputLine(TRect(x, 2, std::min(x + limit + 2, size.x - 3), 3), limit);
    dialog->Insert(input);
    dialog->Insert(new TLabel(TRect(2, 2, 3 + labelWidth, 3), label, input));

    // In a dialog 60 wide, OK spans columns 36 to 46 and Cancel, moved by 12, 48 to 58.
    TRect r(size.x - 24, size.y - 4, size.x - 14, size.y - 2);
    dialog->Insert(new TButton(r, "O~K~", cmOK, bfDefault));
    r.move(12, 0);
    dialog->Insert(new TButton(r, "Cancel", cmCancel, bfNormal));

    input->SetData(&text);
    input->Select();
    const std::uint16_t result = Run(dialog);
    // On cancel the caller's string keeps its old value.
    if (result != cmCancel)
        input->GetData(&text);
    return result;
}

} // namespace tv
