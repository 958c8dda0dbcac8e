#pragma once

#include "tv/Window.h"

#include <string_view>

namespace tv {

// Dialog palettes (TWindow::Palette of a dialog).
inline constexpr int dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2;

// A window for controls: grey dialog colours, Esc gives cmCancel, Enter presses the default
// button (cmDefault broadcast), and run modally it ends on cmOK, cmCancel, cmYes or cmNo. A
// dialog that is not modal ignores those commands.
class TDialog : public TWindow {
public:
    // The usual dialog: no window number, moves and closes but does not resize or zoom, keeps
    // its place when the desktop changes size.
    TDialog(const TRect& bounds, std::string_view title);
    // A dialog set up as a plain window instead: it keeps `number` and the window's flags and
    // grow mode; only the colours and the dialog's key handling are the dialog's.
    TDialog(const TRect& bounds, std::string_view title, int number);

    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    bool Valid(std::uint16_t command) override;
    // A modal dialog ends with cmCancel instead of destroying itself under ExecView.
    void Close() override;
};

} // namespace tv
