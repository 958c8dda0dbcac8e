/*
 * Holds one program-wide display choice, Show until set; setting it redraws nothing by itself.
 */
#include "windows/FormatDisplay.h"

namespace windows {

namespace {
TFormatDisplay formatDisplay = TFormatDisplay::Show;
} // namespace

void SetFormatDisplay(TFormatDisplay display) {
    formatDisplay = display;
}

TFormatDisplay FormatDisplay() {
    return formatDisplay;
}

} // namespace windows
