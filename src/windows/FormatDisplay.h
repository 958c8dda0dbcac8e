#pragma once

namespace windows {

// How line views show the formatting codes in chat text: drawn as bold, colours and the rest
// (the default), or left out so the text reads plain. Either way the codes take no columns.
// A program-wide display setting; line views read it each time they draw.
enum class TFormatDisplay { Show, Strip };

void SetFormatDisplay(TFormatDisplay display);
TFormatDisplay FormatDisplay();

} // namespace windows
