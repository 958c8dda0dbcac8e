#pragma once

#include "base/ShortString.h"
#include "tv/Objects.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// Message box options: the kind in the low bits gives the title, the button bits which buttons.
inline constexpr std::uint16_t mfWarning = 0x0000, mfError = 0x0001, mfInformation = 0x0002,
                               mfConfirmation = 0x0003;
inline constexpr std::uint16_t mfYesButton = 0x0100, mfNoButton = 0x0200, mfOKButton = 0x0400,
                               mfCancelButton = 0x0800;
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
                               mfOKCancel = mfOKButton | mfCancelButton;

// Shows `text` (static text: 0x03 centres a line, CR breaks lines) in a modal dialog titled
// "Warning", "Error", "Information" or "Confirm", with the buttons asked for centred along the
// bottom and the first of them focused. The box is 40 x 9 centred on the desktop (MessageBox)
// or fills `bounds`, in desktop coordinates (MessageBoxRect). It runs through the desktop's
// ExecView, so the application's Idle keeps running, and returns the command that ended it
// (cmYes, cmNo, cmOK or cmCancel; Esc and the close box give cmCancel). Without a desktop
// nothing is shown and the result is cmCancel.
std::uint16_t MessageBox(std::string_view text, std::uint16_t options);
std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options);

// Asks for one line of text in a modal 60 x 8 dialog centred on the desktop (InputBox) or in
// `bounds` (InputBoxRect): the title, `label` before an input line of at most `limit` bytes that
// starts with `text`, an OK button (the default) and a Cancel button. Returns cmOK or cmCancel;
// `text` takes what was typed unless the result is cmCancel. Without a desktop nothing is shown
// and the result is cmCancel.
std::uint16_t InputBox(std::string_view title, std::string_view label, base::String& text,
                       int limit);
std::uint16_t InputBoxRect(const TRect& bounds, std::string_view title, std::string_view label,
                           base::String& text, int limit);

} // namespace tv
