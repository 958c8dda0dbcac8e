/*
 * Turns Esc and Enter into posted events and lets the answer commands end a modal run. TWindow
 * handles each event first, so a key or command it clears goes no further here. Esc does not end
 * the dialog directly: its cmCancel comes back as an ordinary command and takes the same path as a
 * button's.
 */
#include "tv/Dialog.h"

#include "tv/Palette.h"

namespace tv {

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = dpGrayDialog;
}

TDialog::TDialog(const TRect& bounds, std::string_view title, int number)
    : TWindow(bounds, title, number) {
    Palette = dpGrayDialog;
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    switch (event.what) {
    case evKeyDown:
        if (event.keyDown.keyCode == kbEsc) {
            PutEvent(TEvent::Command(cmCancel));
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            PutEvent(TEvent::Broadcast(cmDefault));
            ClearEvent(event);
        }
        break;
    case evCommand:
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // When not modal, the command stays uncleared, so other handlers can still act on it.
            if (State & sfModal) {
                EndModal(event.message.command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

const TPalette& TDialog::GetPalette() const {
    switch (Palette) {
    case dpBlueDialog:
        return BlueDialogPalette();
    case dpCyanDialog:
        return CyanDialogPalette();
    default:
        return GrayDialogPalette();
    }
}

bool TDialog::Valid(std::uint16_t command) {
    // Cancelling skips TWindow::Valid altogether, so contents that would fail its check cannot
    // hold the dialog open.
    return command == cmCancel || TWindow::Valid(command);
}

void TDialog::Close() {
    if (State & sfModal)
        EndModal(cmCancel);
    else
        TWindow::Close();
}

} // namespace tv
