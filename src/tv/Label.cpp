/*
 * Draws a one-line caption and selects the linked view on the caption's hot letter or a click.
 * HandleEvent sorts the events and FocusLink does the selecting. The label stores nothing about
 * the focus: Draw asks the link for its state, and focus broadcasts about the link trigger the
 * redraw.
 */
#include "tv/Label.h"

#include "tv/Group.h"

#include <cctype>

namespace tv {

char HotLetter(std::string_view text) {
    const std::size_t tilde = text.find('~');
    // Only the first "~" counts. A lone one at the end ("Ok~") or a doubled one ("a~~b") gives 0.
    if (tilde == std::string_view::npos || tilde + 1 >= text.size() || text[tilde + 1] == '~')
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[tilde + 1])));
}

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link)
    : TStaticText(bounds, text), Link(link) {
    // Pre-process for Alt+letter before the focused view, post-process for the plain letter
    // that the focused view did not want.
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

void TLabel::Draw() {
    const bool light = Link && Link->GetState(sfFocused);
    const std::uint16_t colors = light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, U' ', static_cast<TColorAttr>(colors & 0xFF), Size.x);
    b.MoveCStr(1, Text, colors);
    WriteLine(0, 0, Size.x, 1, b);
}

void TLabel::FocusLink(TEvent& event) {
    if (Link && (Link->Options & ofSelectable) && !(Link->State & sfDisabled))
        Link->Select();
    // The event is used up even when the link is null, disabled or not selectable.
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == evMouseDown) {
        FocusLink(event);
    } else if (event.what == evKeyDown) {
        const char hot = HotLetter(Text);
        // Without this return, a key with character code 0 would match a label that has no hot
        // letter in the post-process phase.
        if (hot == 0)
            return;
        const bool alt = event.keyDown.keyCode == AltCodeOf(hot);
        const bool plain = Owner && Owner->Phase == TGroup::phPostProcess &&
                           std::toupper(event.keyDown.charCode()) == hot;
        if (alt || plain)
            FocusLink(event);
    } else if (event.what == evBroadcast &&
               (event.message.command == cmReceivedFocus ||
                event.message.command == cmReleasedFocus) &&
               event.message.infoPtr == Link) {
        DrawView();
    }
}

const TPalette& TLabel::GetPalette() const {
    static const TPalette palette("\x07\x08\x09\x09");
    return palette;
}

} // namespace tv
