/*
 * Draws a push button and turns mouse, key and broadcast events into a call of Press, which queues
 * the command or broadcasts it to the owner. The disabled state follows the command: it is set at
 * construction, brought up to date on cmCommandSetChanged, and checked in HandleEvent before each
 * way of pressing. Draw and TrackMouse share DrawState for the raised and the pressed look.
 */
#include "tv/Button.h"

#include "base/TextWidth.h"
#include "tv/Group.h"
#include "tv/Label.h"

#include <algorithm>
#include <cctype>

namespace tv {

namespace {

constexpr char32_t shadowRight = U'\u2584';  // lower half block
constexpr char32_t shadowBottom = U'\u2580'; // upper half block

} // namespace

TButton::TButton(const TRect& bounds, std::string_view title, std::uint16_t command,
                 std::uint8_t flags)
    : TView(bounds), Title(title), Command(command), Flags(flags),
      AmDefault((flags & bfDefault) != 0) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    if (!CommandEnabled(command))
        State |= sfDisabled;
}

void TButton::Draw() {
    DrawState(false);
}

// Colours (button palette): 1 normal, 2 default, 3 focused, 4 disabled text; 5, 6, 7 the
// matching hot letters; 8 the shadow.
void TButton::DrawState(bool down) {
    // The low byte picks the colour of the text, the high byte that of the hot letter. Disabled
    // outranks selected, which outranks default.
    std::uint16_t colors = GetColor(0x0501);
    if (State & sfDisabled)
        colors = GetColor(0x0404);
    else if (State & sfSelected)
        colors = GetColor(0x0703);
    else if (AmDefault)
        colors = GetColor(0x0602);
    const auto face = static_cast<TColorAttr>(colors & 0xFF);
    const TColorAttr shadow = MapColor(8);
    const int faceWidth = std::max(1, Size.x - 1);
    // The title row is centred over the rows above the shadow: heights 2 and 3 give row 0, height
    // 4 gives row 1. The lower bound keeps a one-row button at row 0.
    const int textRow = std::max(0, Size.y / 2 - 1);

    TDrawBuffer b;
    for (int y = 0; y < Size.y; ++y) {
        const bool lastRow = y == Size.y - 1 && Size.y > 1;
        if (lastRow) {
            b.MoveChar(0, U' ', shadow, Size.x);
            if (!down)
                b.MoveChar(1, shadowBottom, shadow, Size.x - 1);
        } else {
            // Pressed, the face shifts one column right over where its shadow was.
            const int left = down ? 1 : 0;
            b.MoveChar(0, U' ', shadow, Size.x);
            b.MoveChar(left, U' ', face, faceWidth);
            if (!down)
                b.MoveChar(Size.x - 1, y == 0 ? shadowRight : U'\u2588', shadow, 1);
            if (y == textRow) {
                const int width = base::CStrWidth(Title);
                const int room = faceWidth - 2;
                // With Size.x 12 the face is 11 wide and room is 9, so a title of width 2 starts
                // at 1 + 7 / 2 = 4. A title wider than room starts at column 1.
                const int x = (Flags & bfLeftJust) ? 1 : 1 + std::max(0, (room - width) / 2);
                b.MoveCStr(left + x, Title, colors);
            }
        }
        WriteLine(0, y, Size.x, 1, b);
    }
}

bool TButton::HotKeyPressed(const TEvent& event) const {
    const TKeyCode code = event.keyDown.keyCode;
    if ((State & sfFocused) && (code == kbSpace || code == kbEnter))
        return true;
    const char hot = HotLetter(Title);
    // Without this exit a key whose character code is 0 would match a title that has no hot
    // letter.
    if (hot == 0)
        return false;
    if (code == AltCodeOf(hot))
        return true;
    // The plain letter counts only in the post-process phase, after the focused view has had its
    // chance; otherwise typing that letter into an input field would press the button.
    return Owner && Owner->Phase == TGroup::phPostProcess &&
           std::toupper(event.keyDown.charCode()) == hot;
}

void TButton::TrackMouse(TEvent& event) {
    bool down = false;
    // The body runs first for the mouse-down event itself, so the button sinks at once. It is
    // redrawn only when the pointer crosses its edge, and a release outside presses nothing.
    do {
        const bool inside = MouseInView(event.mouse.where);
        if (inside != down) {
            down = inside;
            DrawState(down);
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (down) {
        DrawState(false);
        Press();
    }
}

void TButton::HandleEvent(TEvent& event) {
    // This comes before the base class handler, so a click on a disabled button is swallowed
    // without any further effect.
    if (event.what == evMouseDown && (State & sfDisabled)) {
        ClearEvent(event);
        return;
    }
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown:
        if (MouseInView(event.mouse.where)) {
            TrackMouse(event);
            ClearEvent(event);
        }
        break;
    case evKeyDown:
        if (!(State & sfDisabled) && HotKeyPressed(event)) {
            Press();
            ClearEvent(event);
        }
        break;
    case evBroadcast:
        if (event.message.command == cmDefault && AmDefault && !(State & sfDisabled)) {
            Press();
            ClearEvent(event);
        } else if (event.message.command == cmCommandSetChanged) {
            // The event is left uncleared so that other views can update themselves too.
            const bool disabled = !CommandEnabled(Command);
            if (disabled != ((State & sfDisabled) != 0)) {
                SetState(sfDisabled, disabled);
                DrawView();
            }
        }
        break;
    default:
        break;
    }
}

void TButton::Press() {
    if (Flags & bfBroadcast) {
        Message(Owner, evBroadcast, Command, this);
        return;
    }
    PutEvent(TEvent::Command(Command, this));
}

const TPalette& TButton::GetPalette() const {
    static const TPalette palette("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F");
    return palette;
}

} // namespace tv
