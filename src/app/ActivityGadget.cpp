/*
 * Paints the numbers of the windows with activity as one field of the status line. Update compares
 * the window layer's change count first and the list itself second, so an idle call ends at once;
 * otherwise it fits the view to the text that TextOf builds. Draw repeats that layout piece by
 * piece, because each number has its own colour.
 */
#include "app/ActivityGadget.h"

#include "tv/DrawBuffer.h"

namespace app {
namespace {

constexpr std::string_view label = "Act:";

// Palette entries: 1 the label and any line, 2 a private message, 3 a mention.
std::uint16_t ColorIndex(windows::TActivity level) {
    switch (level) {
    case windows::TActivity::Private:
        return 2;
    case windows::TActivity::Mention:
        return 3;
    default:
        return 1;
    }
}

} // namespace

TActivityGadget::TActivityGadget(const tv::TRect& bounds) : tv::TView(bounds) {}

std::string TActivityGadget::TextOf(const windows::TActivityList& list) {
    std::string text;
    // Entry 0 is skipped; the index is the number shown, so activity at 2 and 4 gives "Act: 2 4".
    for (std::size_t n = 1; n < list.size(); ++n)
        if (list[n] != windows::TActivity::None)
            text += ' ' + std::to_string(n);
    return text.empty() ? text : std::string(label) + text;
}

void TActivityGadget::Update() {
    if (windows::ActivityChanges() == seenChanges_)
        return;
    seenChanges_ = windows::ActivityChanges();
    const windows::TActivityList list = windows::DesktopActivity();
    if (list == Shown)
        return;
    Shown = list;
    const int width = static_cast<int>(TextOf(list).size());
    // The right edge stays put: with it at column 70, eight characters of text start at 62, and an
    // empty text leaves zero width.
    const int right = Origin.x + Size.x;
    const tv::TRect bounds(right - width, Origin.y, right, Origin.y + 1);
    // Equal bounds still need a redraw, since a level can change its colour without changing the
    // width.
    if (bounds == GetBounds())
        DrawView();
    else
        Locate(bounds);
}

void TActivityGadget::Draw() {
    if (Size.x <= 0)
        return;
    const auto color = [this](std::uint16_t index) {
        return static_cast<tv::TColorAttr>(GetColor(index) & 0xFF);
    };
    tv::TDrawBuffer b;
    b.MoveChar(0, U' ', color(1), Size.x);
    b.MoveStr(0, label, color(1), Size.x);
    int x = static_cast<int>(label.size());
    for (std::size_t n = 1; n < Shown.size(); ++n) {
        if (Shown[n] == windows::TActivity::None)
            continue;
        const std::string number = std::to_string(n);
        b.MoveStr(x + 1, number, color(ColorIndex(Shown[n])), Size.x - x - 1);
        x += 1 + static_cast<int>(number.size());
    }
    WriteLine(0, 0, Size.x, 1, b);
}

// The status line's text, key and selected colours of the application palette.
const tv::TPalette& TActivityGadget::GetPalette() const {
    static const tv::TPalette palette("\x02\x04\x05");
    return palette;
}

} // namespace app
