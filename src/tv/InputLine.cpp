/*
 * Edits one line of UTF-8 text, holding positions as byte offsets in Data while drawing and mouse
 * clicks count screen cells. HandleEvent passes a key or click to HandleKey or HandleMouse, which
 * work through InsertText, DeleteRange and MoveCursor. Those three leave the scroll position and
 * the screen alone, so MakeVisible and then DrawView must follow them.
 */
#include "tv/InputLine.h"

#include "base/TextWidth.h"

#include <algorithm>

namespace tv {

namespace {

constexpr char32_t leftArrow = U'\u25C4';
constexpr char32_t rightArrow = U'\u25BA';

// `pos` must not be negative, or it would wrap to a huge offset.
std::size_t Index(int pos) {
    return static_cast<std::size_t>(pos);
}

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a character boundary.
std::size_t WholeCharsIn(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = base::NextCharStart(text, end);
        // For "aé", 3 bytes long, and maxBytes 2, the second character would end at 3, so the
        // result is 1.
        if (next > maxBytes)
            break;
        end = next;
    }
    return end;
}

// Needs from <= to, both on character boundaries.
int Cells(std::string_view text, int from, int to) {
    return base::TextWidth(text.substr(Index(from), Index(to - from)));
}

} // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, MaxLenLimit)) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

// --- data

std::size_t TInputLine::DataSize() {
    return sizeof(base::String);
}

// `rec` must point to a live base::String, as it is assigned to and not constructed.
void TInputLine::GetData(void* rec) {
    *static_cast<base::String*>(rec) = Data;
}

void TInputLine::SetData(const void* rec) {
    SetText(static_cast<const base::String*>(rec)->view());
}

void TInputLine::SetText(std::string_view text) {
    Data.assign(text.substr(0, WholeCharsIn(text, Index(MaxLen))));
    SelectAll(true);
}

// Either way the cursor goes to the end. With the anchor at 0, Shift-Left after selecting all of
// "hello" shrinks the selection from 0..5 to 0..4.
void TInputLine::SelectAll(bool enable) {
    CurPos = static_cast<int>(Data.size());
    SelStart = 0;
    SelEnd = enable ? CurPos : 0;
    anchor_ = 0;
    FirstPos = 0;
    MakeVisible();
    DrawView();
}

void TInputLine::SetTextAt(std::string_view text, int cursor) {
    Data.assign(text.substr(0, WholeCharsIn(text, Index(MaxLen))));
    const int end = static_cast<int>(Data.size());
    // Clamped against the text as already cut, then moved back to a boundary: in "aé", byte 2
    // becomes 1.
    CurPos = static_cast<int>(WholeCharsIn(Data, Index(std::clamp(cursor, 0, end))));
    SelStart = SelEnd = 0;
    anchor_ = 0;
    FirstPos = 0;
    MakeVisible();
    DrawView();
}

// --- editing

void TInputLine::DeleteRange(int from, int to) {
    Data.erase(Index(from), Index(to - from));
    CurPos = from;
    SelStart = SelEnd = 0;
}

void TInputLine::DeleteSelection() {
    if (SelStart < SelEnd)
        DeleteRange(SelStart, SelEnd);
}

// The new text replaces the selection, or in overwrite mode the character at the cursor, or else
// an empty range, which is a plain insertion. At the end of the text overwrite mode inserts too.
void TInputLine::InsertText(std::string_view text) {
    int replaceFrom = CurPos;
    int replaceTo = CurPos;
    if (SelStart < SelEnd) {
        replaceFrom = SelStart;
        replaceTo = SelEnd;
    } else if ((State & sfCursorIns) && Index(CurPos) < Data.size()) {
        replaceTo =
            static_cast<int>(base::NextCharStart(Data, Index(CurPos))); // overwrite one character
    }
    // With MaxLen 10, 9 bytes of text and 3 of them selected, 4 new bytes give 9 - 3 + 4 = 10 and
    // are accepted; 5 would be refused and leave the selection as it was.
    const std::size_t length = Data.size() - Index(replaceTo - replaceFrom) + text.size();
    if (length > Index(MaxLen))
        return; // refused whole: a character is never half typed
    Data.replace(Index(replaceFrom), Index(replaceTo - replaceFrom), text);
    CurPos = replaceFrom + static_cast<int>(text.size());
    SelStart = SelEnd = 0;
}

void TInputLine::MoveCursor(int pos, bool extend) {
    if (extend) {
        // An empty selection means a new one starts, anchored where the cursor stands before the
        // move. Later moves keep the anchor, so the selection can shrink and then grow on its
        // other side.
        if (SelStart == SelEnd)
            anchor_ = CurPos;
        SelStart = std::min(anchor_, pos);
        SelEnd = std::max(anchor_, pos);
    } else {
        SelStart = SelEnd = 0;
    }
    CurPos = pos;
}

void TInputLine::MakeVisible() {
    // A view 12 wide has 10 text cells, so room is 9.
    const int room = std::max(0, TextCells() - 1); // cells left of the cursor's own cell
    const int end = static_cast<int>(Data.size());
    FirstPos = std::min(FirstPos, CurPos);
    // Scroll back when the whole rest of the text (and the cursor) would fit further left.
    while (FirstPos > 0) {
        // With room 9, 15 one-cell characters and FirstPos 11, this steps back to 6, where the
        // remaining 9 cells just fit.
        const int prev = static_cast<int>(base::PrevCharStart(Data, Index(FirstPos)));
        if (Cells(Data, prev, end) > room)
            break;
        FirstPos = prev;
    }
    // With room 9 and the cursor at the end of 20 one-cell characters, FirstPos advances from 0 to
    // 11, which puts the cursor in the last text cell.
    while (FirstPos < CurPos && Cells(Data, FirstPos, CurPos) > room)
        FirstPos = static_cast<int>(base::NextCharStart(Data, Index(FirstPos)));
}

// Returns true when the key is used up, even if it changed nothing, such as Backspace at the start
// or a character refused for length; false leaves the event to others.
bool TInputLine::HandleKey(const TEvent& event) {
    TKeyCode code = event.keyDown.keyCode;
    bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
    if (code == kbShiftLeft || code == kbShiftRight) {
        code = code == kbShiftLeft ? kbLeft : kbRight;
        shift = true;
    }
    const int size = static_cast<int>(Data.size());
    switch (code) {
    case kbLeft:
        MoveCursor(static_cast<int>(base::PrevCharStart(Data, Index(CurPos))), shift);
        return true;
    case kbRight:
        MoveCursor(static_cast<int>(base::NextCharStart(Data, Index(CurPos))), shift);
        return true;
    case kbHome:
        MoveCursor(0, shift);
        return true;
    case kbEnd:
        MoveCursor(size, shift);
        return true;
    case kbBack:
    case kbCtrlH:
        if (SelStart < SelEnd)
            DeleteSelection();
        else if (CurPos > 0)
            DeleteRange(static_cast<int>(base::PrevCharStart(Data, Index(CurPos))), CurPos);
        return true;
    case kbDel:
        if (SelStart < SelEnd)
            DeleteSelection();
        else if (CurPos < size)
            DeleteRange(CurPos, static_cast<int>(base::NextCharStart(Data, Index(CurPos))));
        return true;
    // With sfCursorIns set, InsertText overwrites.
    case kbIns:
        SetState(sfCursorIns, !(State & sfCursorIns));
        return true;
    case kbCtrlY:
        Data.clear();
        MoveCursor(0, false);
        return true;
    case kbShiftUp:
    case kbShiftDown:
        return false; // their low byte is a keypad digit, not a typed character
    default:
        break;
    }
    // Text delivered with the key comes before its character code. Four bytes is the longest UTF-8
    // character.
    if (event.keyDown.textLength > 0) {
        InsertText(std::string_view(event.keyDown.text,
                                    std::min<std::size_t>(event.keyDown.textLength, 4)));
        return true;
    }
    // Without text only printable ASCII is typed, so control codes such as Esc fall through.
    const std::uint8_t ch = event.keyDown.charCode();
    if (ch >= 0x20 && ch < 0x7F) {
        const char c = static_cast<char>(ch);
        InsertText(std::string_view(&c, 1));
        return true;
    }
    return false;
}

void TInputLine::HandleMouse(TEvent& event) {
    const int x = MakeLocal(event.mouse.where).x;
    const int size = static_cast<int>(Data.size());
    // A click on the left arrow's column scrolls back by one character.
    if (x <= 0 && FirstPos > 0) {
        FirstPos = static_cast<int>(base::PrevCharStart(Data, Index(FirstPos)));
        MoveCursor(FirstPos, false);
    } else {
        // The character under the click, counted in cells from the first one shown.
        int pos = FirstPos;
        int column = 1;
        // With one-cell characters, x = 3 stops at the third one shown. A click on either half of
        // a wide character picks that character, and one past the end puts the cursor at the end.
        while (pos < size) {
            const int next = static_cast<int>(base::NextCharStart(Data, Index(pos)));
            const int width = Cells(Data, pos, next);
            if (column + width > x)
                break;
            column += width;
            pos = next;
        }
        MoveCursor(pos, false);
    }
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evKeyDown) {
        if (!HandleKey(event))
            return;
    } else if (event.what == evMouseDown && MouseInView(event.mouse.where)) {
        HandleMouse(event);
    } else {
        return;
    }
    // Comes before drawing, as Draw starts at FirstPos.
    MakeVisible();
    DrawView();
    ClearEvent(event);
}

void TInputLine::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfFocused | sfActive | sfSelected))
        DrawView();
}

// --- drawing

// Colours (input-line palette): 1 passive, 2 focused, 3 selected text, 4 arrows.
void TInputLine::Draw() {
    const TColorAttr normal = MapColor((State & sfFocused) ? 2 : 1);
    const TColorAttr selected = MapColor(3);
    const TColorAttr arrows = MapColor(4);
    // The limit matters because substr throws when its start lies past the end, and Data and
    // FirstPos are public.
    const std::string_view text =
        std::string_view(Data).substr(std::min(Index(FirstPos), Data.size()));
    const std::size_t shown = base::BytesThatFit(text, std::max(0, TextCells()));

    // The text in three runs: before, inside and after the selection.
    const auto offset = [&](int pos) {
        // With FirstPos 4 and 10 bytes shown, a selection 2..7 becomes 0..3 within the visible
        // text.
        return std::clamp<std::size_t>(Index(std::max(0, pos - FirstPos)), 0, shown);
    };
    // Without focus both ends equal `shown`, so the selected run is empty and the text has one
    // colour.
    const std::size_t selFrom = (State & sfFocused) ? offset(SelStart) : shown;
    const std::size_t selTo = (State & sfFocused) ? offset(SelEnd) : shown;
    TDrawBuffer b;
    b.MoveChar(0, U' ', normal, Size.x);
    // Text starts in column 1; column 0 and the last column are kept for the arrows.
    int column = 1;
    column += b.MoveStr(column, text.substr(0, selFrom), normal);
    column += b.MoveStr(column, text.substr(selFrom, selTo - selFrom), selected);
    b.MoveStr(column, text.substr(selTo, shown - selTo), normal);
    if (FirstPos > 0)
        b.MoveChar(0, leftArrow, arrows, 1);
    if (shown < text.size())
        b.MoveChar(Size.x - 1, rightArrow, arrows, 1);
    WriteLine(0, 0, Size.x, Size.y, b);
    SetCursor(1 + Cells(Data, FirstPos, CurPos), 0);
}

const TPalette& TInputLine::GetPalette() const {
    // Static, so that the returned reference stays valid after the call.
    static const TPalette palette("\x13\x13\x14\x15");
    return palette;
}

} // namespace tv
